// The options command, the measurement unit and the rulers' offsets.
#include "app/Unit1.h"
#include "core/Units.h"
#include "core/i18n/ShownTexts.h"
#include "core/measure/Calibration.h"
#include "dialogs/TOptionsForm.h"
#include "measure/FigureResults.h"
#include "tools/RsRuler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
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
    if (form.exec() != QDialog::Accepted) return;
    State.AutoPosterize = form.cbAutoPost->isChecked() ? 1 : 0;
    State.UnitIndex = form.ComboBox1->currentIndex();
    // Also without a change: OK always clears the results.
    ApplyUnit(State.UnitIndex);
}

void TForm1::ApplyUnit(int unit)
{
    const std::optional<arealyx::MeasureUnit> measure = arealyx::UnitFromIndex(unit);
    if (!measure) return;
    const QString label = QString::fromLatin1(measure->label);
    for (QLabel* unitLabel : {Label2, Label1, Label4, Label8})
        unitLabel->setText(label);
    // The area's square mark follows the unit's own letters, whatever their width.
    Label2->setFixedWidth(Label2->fontMetrics().horizontalAdvance(label) + 1);
    Label3->move(Label2->x() + Label2->width(), Label3->y());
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

void TForm1::UpdateRulerScales()
{
    RsRuler1->SetScale(
        arealyx::RulerScale(Document->DpiX(), State.ZoomPercent, RsRuler1->ScreenPixelsPerInch()));
    RsRuler2->SetScale(
        arealyx::RulerScale(Document->DpiY(), State.ZoomPercent, RsRuler2->ScreenPixelsPerInch()));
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
}

void TForm1::ScrollBox1ConstrainedResize()
{
    UpdateRulerOffsets();
    update();
}
