// Calculate: counts the fill-coloured pixels and shows area, perimeter, height and width.
#include "app/StatusPanel.h"
#include "app/Unit1.h"
#include "core/NumberFormat.h"
#include "core/i18n/ShownTexts.h"
#include "core/job/MeasureResult.h"
#include "dialogs/TDeskForm.h"
#include "measure/FigureResults.h"
#include "measure/TResultsForm.h"
#include "measure/WindowUnits.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <memory>
#include <optional>
#include <utility>

void TForm1::ShowResult(QLineEdit* field, double value)
{
    // A few digits fit the field whole; the tool tip, the Results window and its CSV keep them
    // all.
    const QChar point = QLocale().decimalPoint().at(0);
    field->setText(arealyx::FormatShort(value, point, arealyx::kResultFieldDigits));
    field->setToolTip(arealyx::FormatGeneral(value, point));
    field->setCursorPosition(0);
}

void TForm1::btnCalcClick()
{
    using arealyx::ShownText;
    std::optional<double> specksLeftOut;
    if (const auto notice = arealyx::LocalizedText(ShownText::CalculatingStatus, State.LangCode))
        SetStatusText(4, *notice);

    RunCommand([this, &specksLeftOut] {
        // The waiting window lives exactly as long as this block, whatever happens in it.
        auto wait = std::make_unique<TDeskForm>();
        if (const auto text = arealyx::LocalizedText(ShownText::PleaseWait, State.LangCode))
            wait->SetText(*text);
        wait->show();
        wait->repaint();

        for (QLineEdit* result : {Edit1, Edit2, Edit3, Edit4})
            result->clear();
        QCoreApplication::processEvents();

        const int dx = Document->DpiX();
        const int dy = Document->DpiY();
        if (!arealyx::IsUsableResolution(dx, dy)) {
            wait.reset();
            SetStatusText(4, ZoomText());
            ShowMessage(
                arealyx::MessageText(ShownText::ErrorTitle, State.LangCode),
                arealyx::MessageText(ShownText::ResolutionNotPositiveMessage, State.LangCode));
            return;
        }

        // A Results window left open when the program last closed comes back with the first
        // Calculate; one the user closes in this run stays closed.
        results_->ReopenForCalculate();
        // One measuring path with the command line, in the window's units at the picture's
        // drawing scale. The figure analysis costs more than the count: only the Results window
        // asks for it.
        arealyx::MeasureJobResult measured = arealyx::WindowResult(State, *Document);
        arealyx::MeasureRequest request{State.CurFillColor, ResultsOpen()};
        request.edges = ResultsOpen();
        arealyx::MeasurePicture(Document->picture().pixels, request, measured);
        specksLeftOut = measured.specksLeftOut;
        const arealyx::MeasureResults results = measured.measurement.results;
        if (measured.figuresAnalyzed) results_->AddBlock(std::move(measured), State.CurFillColor);
        wait.reset();

        ShowResult(Edit1, results.AreaValue);
        ShowResult(Edit2, results.HeightValue);
        ShowResult(Edit3, results.WidthValue);
        ShowResult(Edit4, results.PerimeterValue);
    });
    // Said where the eye goes after Calculate; the zoom's text comes back with the next zoom.
    const std::optional<QString> specks =
        specksLeftOut ? SpecksLeftOutText(*specksLeftOut, State.LangCode) : std::nullopt;
    SetStatusText(4, specks.value_or(ZoomText()));
    StatusPanels[4]->setToolTip(specks.value_or(QString()));
}
