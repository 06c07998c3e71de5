#pragma once

#include "core/Color.h"
#include "core/Units.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The main window's working values that outlive a picture, most of them kept in the settings
// file; one instance lives as long as the window.
struct WorkspaceState {
    arealyx::Color CurFillColor = arealyx::kLime;
    arealyx::Color CurPenColor = arealyx::kBlack;
    int CurPenWidth = 1;
    QString LangCode = QStringLiteral("eng");
    int AutoPosterize = 1;
    int UnitIndex = 0;
    // The unit areas are shown in; kept in the settings file beside the unit.
    arealyx::AreaUnit AreaUnit = arealyx::AreaUnit::Squared;
    // The drawing scale N last set on any picture, offered again in the scale field.
    double LastMapScale = 1;

    // The zoom level in whole percent, 0 before the first picture; the factor is derived from it.
    int ZoomPercent = 0;
    double ZoomFactor() const { return ZoomPercent / 100.0; }

    QString StartDir;
    QString SettingsPath; // chosen once at start: the start folder's file or the XDG one

    // Where the Results window was (frame corner, inside size); none until it is known.
    std::optional<QRect> ResultsGeometry;
    // The Results window was open when the program last closed: the first Calculate shows it.
    bool ResultsReopen = false;
    // The columns the user chose to show in the Results window; none until chosen or read.
    std::optional<QStringList> ResultsColumns;
};
