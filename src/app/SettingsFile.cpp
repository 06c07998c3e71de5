// The settings file on the window: read while the window is created, written when it closes.
#include "app/ColorSwatch.h"
#include "app/Unit1.h"

#include "core/Color.h"
#include "core/i18n/Languages.h"
#include "core/settings/Settings.h"
#include "measure/FigureResults.h"

#include <QDir>

void TForm1::LoadSettings()
{
    // Captured once: the dialogs may change the working directory, the settings file stays.
    State.StartDir = QDir::currentPath();
    State.SettingsPath = arealyx::LocateSettingsFile(State.StartDir);
    // A file that is not read (a FIFO, a device, too large) gives the defaults; the close says
    // why it is left as it was.
    const arealyx::Settings stored = arealyx::ReadSettings(State.SettingsPath);
    State.CurFillColor = stored.CurFillColor;
    State.CurPenColor = stored.CurPenColor;
    State.LangCode = stored.LangCode;
    State.CurPenWidth = stored.CurPenWidth;
    State.AutoPosterize = stored.AutoPosterize;
    State.UnitIndex = stored.UnitIndex;
    State.AreaUnit = arealyx::ReadAreaUnit(State.SettingsPath);
    State.LastMapScale = arealyx::ReadLastMapScale(State.SettingsPath);
    State.ResultsGeometry = arealyx::ReadResultsGeometry(State.SettingsPath);
    State.ResultsReopen = arealyx::ReadResultsOpen(State.SettingsPath);
    State.ResultsColumns = arealyx::ReadResultsColumns(State.SettingsPath);

    PenColor->SetColor(QColor(arealyx::ColorToRgb(State.CurPenColor)));
    BrushColor->SetColor(QColor(arealyx::ColorToRgb(State.CurFillColor)));
    SelectPenWidth(State.CurPenWidth);
    ApplyUnit(State.UnitIndex);

    SetLanguage();
    // The language's menu item puts its check mark and flag in place (and sets the texts again).
    static constexpr void (TForm1::*kLanguageItems[arealyx::kLanguageCount])() = {
        &TForm1::mnuEngClick, &TForm1::mnuRusClick, &TForm1::mnuUkrClick, &TForm1::mnuGerClick,
        &TForm1::mnuFraClick};
    if (const std::optional<int> language = arealyx::LanguageIndex(State.LangCode))
        (this->*kLanguageItems[*language])();
}

void TForm1::SaveSettings()
{
    const arealyx::Settings current{State.CurFillColor, State.CurPenColor,   State.LangCode,
                                    State.CurPenWidth,  State.AutoPosterize, State.UnitIndex};
    const bool resultsOpen = ResultsOpen();
    results_->RememberGeometry();
    // The window closes all the same; on failure the file on disk is left as it was.
    RunCommand([&] {
        // The configuration folder's file is created with its folder when first written; a
        // folder that cannot be made is named with the reason.
        if (State.SettingsPath != arealyx::SettingsFilePath(State.StartDir))
            arealyx::MakeSettingsFolder(State.SettingsPath);
        arealyx::WriteSettings(State.SettingsPath, current, State.ResultsGeometry, resultsOpen,
                               State.ResultsColumns);
        // Written only when they changed, so a file that never had them is written as before
        // and a value this program does not know survives a run that left it alone.
        if (arealyx::ReadAreaUnit(State.SettingsPath) != State.AreaUnit)
            arealyx::WriteAreaUnit(State.SettingsPath, State.AreaUnit);
        if (arealyx::ReadLastMapScale(State.SettingsPath) != State.LastMapScale)
            arealyx::WriteLastMapScale(State.SettingsPath, State.LastMapScale);
    });
}
