#pragma once

#include "core/job/MeasureResult.h"
#include "core/measure/Figures.h"
#include "dialogs/Prompts.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TResultsForm;
class QWidget;
struct WorkspaceState;
namespace arealyx {
class PictureDocument;
}

// Tools > Results: the window of per-figure rows, its Copy, Save as CSV and Clear, and the
// figures it lists kept with the document, whose view numbers them on the picture.
class FigureResults : public QObject {
    Q_OBJECT
public:
    // `form` is the window's pointer to the Results window, filled here on first use.
    FigureResults(QWidget* window, TResultsForm*& form, arealyx::PictureDocument& document,
                  const Prompts& prompts, WorkspaceState& state);

    // The Save as CSV dialog as the user sees it; the window puts it behind its replaceable one.
    std::optional<QString> RunSaveDialog();
    std::function<std::optional<QString>()> SaveDialog;
    // Where the results are saved by default: beside the picture last opened.
    std::function<QString()> LastOpenPath;

    // Opens the window, or brings it to the front.
    void Open();
    bool IsOpen() const;
    // A Results window left open when the program last closed comes back with the first
    // Calculate; one the user closes in this run stays closed.
    void ReopenForCalculate();
    // Calculate's part: what it measured, with its figures numbered, as a block of rows, and their
    // numbers and outlines (the edges of fillColor, found by the count when it kept them) over the
    // picture.
    void AddBlock(arealyx::MeasureJobResult measured, arealyx::Color fillColor);
    void Copy();
    void SaveCsv();
    // Save picture with outlines: the picture with the last Calculate's figures outlined and
    // numbered, its polygons and a caption, as a PNG; only while those figures are still on it.
    void SaveOverlay();
    std::optional<QString> RunOverlayDialog();
    std::function<std::optional<QString>()> OverlayDialog;
    // Clear: the rows go, and with them the figures' numbers and the polygons on the picture.
    void Clear();
    // The document's polygons as rows, in the window's units, once the window exists.
    void ShowPolygons();
    void SetLanguage(const QString& langCode);
    // Where the window is, for the settings file; kept from its last close when it is hidden.
    void RememberGeometry();

private:
    // The picture as its rows name it: the file, and the page of a PDF.
    QString RowsName() const;

    QWidget* window_;
    TResultsForm*& form_;
    arealyx::PictureDocument& document_;
    const Prompts& prompts_;
    WorkspaceState& state_;
    arealyx::Color fillColor_ = 0; // of the last Calculate's figures
};
