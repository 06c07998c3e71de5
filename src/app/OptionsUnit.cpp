// The options command, the measurement unit and the rulers' offsets.
#include "app/Unit1.h"
#include "core/Units.h"
#include "core/i18n/ShownTexts.h"
#include "core/measure/Calibration.h"
#include "dialogs/TOptionsForm.h"
#include "measure/FigureResults.h"
#include "measure/WindowUnits.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <utility>

using arealyx::ShownText;

void TForm1::mnuOptionsClick()
{
    TOptionsForm form(this);
    form.cbAutoPost->setChecked(State.AutoPosterize == 1);
    form.ComboBox1->setCurrentIndex(arealyx::UnitFromIndex(State.UnitIndex) ? State.UnitIndex : -1);
    if (const auto title = arealyx::LocalizedText(ShownText::OptionsTitle, State.LangCode))
        form.setWindowTitle(*title);
    if (const auto caption =
            arealyx::LocalizedText(ShownText::AutoPosterizeCaption, State.LangCode))
        form.cbAutoPost->setText(*caption);
    if (const auto caption = arealyx::LocalizedText(ShownText::UnitLabelCaption, State.LangCode))
        form.labUnit->setText(*caption);
    if (const auto caption = arealyx::LocalizedText(ShownText::AreaUnitCaption, State.LangCode))
        form.labAreaUnit->setText(*caption);
    if (const auto item = arealyx::LocalizedText(ShownText::AreaUnitSquaredItem, State.LangCode))
        form.ComboBox2->setItemText(0, *item);
    form.ComboBox2->setCurrentIndex(
        form.ComboBox2->findData(arealyx::AreaUnitName(State.AreaUnit)));
    if (form.exec() != QDialog::Accepted) return;
    State.AutoPosterize = form.cbAutoPost->isChecked() ? 1 : 0;
    State.UnitIndex = form.ComboBox1->currentIndex();
    State.AreaUnit = arealyx::AreaUnitNamed(form.ComboBox2->currentData().toString())
                         .value_or(arealyx::AreaUnit::Squared);
    // Also without a change: OK always clears the results.
    ApplyUnit(State.UnitIndex);
}

void TForm1::ApplyUnit(int unit)
{
    const std::optional<arealyx::MeasureUnit> measure = arealyx::UnitFromIndex(unit);
    if (!measure) return;
    ShowResultUnits();
    RsRuler1->SetUnits(measure->rulerUnit);
    RsRuler2->SetUnits(measure->rulerUnit);
    RsRulerCorner1->SetUnits(measure->rulerUnit);
    for (QLineEdit* result : {Edit1, Edit2, Edit3, Edit4})
        result->clear();
    UpdateRulerOffsets();
    RefreshPointerPosition();
    // The polygons' numbers are measured again in the new unit.
    if (polygonTool_ != nullptr && !Document->Polygons().isEmpty()) {
        results_->ShowPolygons();
        ShowPolygonStatus();
    }
}

void TForm1::ShowResultUnits()
{
    // Before any unit applies (an unknown one from the settings file) the labels keep their text.
    if (!arealyx::UnitFromIndex(State.UnitIndex)) return;
    const arealyx::ResultUnits units = arealyx::WindowResultUnits(State, *Document);
    const QString length = units.LengthLabel();
    for (QLabel* unitLabel : {Label1, Label4, Label8}) {
        unitLabel->setText(length);
        unitLabel->setMinimumWidth(unitLabel->fontMetrics().horizontalAdvance(length) + 1);
    }
    // The unit squared keeps its small raised 2; an area unit of its own carries its whole label.
    const bool squared = units.area == arealyx::AreaUnit::Squared;
    const QString area = squared ? length : units.AreaLabel();
    Label2->setText(area);
    // The area's square mark follows the unit's own letters, whatever their width.
    Label2->setFixedWidth(Label2->fontMetrics().horizontalAdvance(area) + 1);
    Label3->move(Label2->x() + Label2->width(), Label3->y());
    Label3->setVisible(squared);
    const QString scale = arealyx::MapScaleText(units.mapScale);
    const std::optional<QString> note =
        arealyx::LocalizedText(ShownText::MapScaleResultsNote, State.LangCode);
    Label7->setText(units.mapScale != 1 && note ? note->arg(scale) : QString());
}

void TForm1::ShowMapScaleChange()
{
    ShowResultUnits();
    // Numbers of the old scale would now read in the wrong size.
    for (QLineEdit* result : {Edit1, Edit2, Edit3, Edit4})
        result->clear();
    UpdateRulerScales();
    RefreshPointerPosition();
}

void TForm1::UpdateRulerScales()
{
    // At 1:N a ruler's inch on the paper is N inches in the world.
    const double n = Document->MapScale();
    RsRuler1->SetScale(
        arealyx::RulerScale(Document->DpiX(), State.ZoomPercent, RsRuler1->ScreenPixelsPerInch()) /
        n);
    RsRuler2->SetScale(
        arealyx::RulerScale(Document->DpiY(), State.ZoomPercent, RsRuler2->ScreenPixelsPerInch()) /
        n);
    // The scrolled-away length reads differently at the new scale.
    UpdateRulerOffsets();
}

void TForm1::UpdateRulerOffsets()
{
    const std::optional<arealyx::MeasureUnit> measure = arealyx::UnitFromIndex(State.UnitIndex);
    if (!measure) return;
    // Each ruler starts at the length scrolled away, measured by its own scale.
    for (auto [ruler, scrollBar] : {std::pair{RsRuler1, ScrollBox1->horizontalScrollBar()},
                                    std::pair{RsRuler2, ScrollBox1->verticalScrollBar()}})
        ruler->SetOffset(arealyx::RulerLength(scrollBar->value(), ruler->Scale(),
                                              ruler->ScreenPixelsPerInch(), measure->rulerUnit));
    FitLeftRuler(measure->rulerUnit);
}

void TForm1::FitLeftRuler(arealyx::RulerUnit unit)
{
    // Wide enough for the longest label down the picture or the ruler, whichever reaches
    // farther; the same at every scroll position, so scrolling never moves the picture.
    const int length = std::max(Image1->height(), RsRuler2->height());
    const int thickness = RsRuler2->ThicknessFor(
        arealyx::RulerLength(length, RsRuler2->Scale(), RsRuler2->ScreenPixelsPerInch(), unit));
    if (thickness == Panel8->maximumWidth()) return;
    Panel8->setFixedWidth(thickness);
    // The corner stays over the ruler, so the top ruler's numbering keeps naming the pixels under
    // it.
    RsRulerCorner1->setFixedSize(thickness + ScrollBox1->frameWidth(), Panel7->maximumHeight());
}

void TForm1::ScrollBox1ConstrainedResize()
{
    UpdateRulerOffsets();
    update();
}
