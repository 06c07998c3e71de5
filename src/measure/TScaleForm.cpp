/*
 * Asks for the real length of a line drawn on the picture and shows, as it is typed, the
 * resolution that length gives. The constructor fills the fields from the line, the unit and the
 * drawing scale and then connects them; each later edit runs UpdateResult, which works out the
 * scale from the stored line and sets the labels and the OK button. Answer and MapScale read the
 * widgets afresh at each call, so there is no second copy of the typed values to keep in step.
 */
#include "measure/TScaleForm.h"

#include "core/Units.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <cmath>

using arealyx::ShownText;

namespace {

// Enough decimals, and a minimum low enough, for a short line in the unit: a few centimetres of
// paper are 0.0381 m or 0.0000237 mi, which three decimals would make nothing.
void FitLengthToUnit(QDoubleSpinBox* edit, int unitIndex)
{
    const double perInch =
        arealyx::UnitFromIndex(unitIndex).value_or(*arealyx::UnitFromIndex(0)).perInch;
    // The fewer of the unit to an inch, the more decimals: at 0.0254 per inch, log10(39.37) is
    // about 1.6, rounded up to 2, giving 5 decimals and a minimum of 0.00001. Units with one or
    // more to the inch stay at 3, and 8 is the ceiling.
    const int decimals = std::clamp(3 + int(std::ceil(std::log10(1.0 / perInch))), 3, 8);
    // Decimals go first because the spin box rounds its minimum to them; at 3 decimals 0.00001
    // would become 0.
    edit->setDecimals(decimals);
    edit->setMinimum(std::pow(10.0, -decimals));
}

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TScaleForm::TScaleForm(const arealyx::ScaleLine& line, int unitIndex, const QString& langCode,
                       double mapScale, QWidget* parent)
    : QDialog(parent), line_(line), langCode_(langCode)
{
    setObjectName(QStringLiteral("ScaleForm"));
    setWindowTitle(arealyx::MessageText(ShownText::SetScaleTitle, langCode));
    const QLocale locale;
    auto* column = new QVBoxLayout(this);

    LineLabel = NamedLabel(this, "LineLabel");
    const double pixels =
        std::hypot(double(line.end.x() - line.start.x()), double(line.end.y() - line.start.y()));
    LineLabel->setText(arealyx::MessageText(ShownText::SetScaleLineText, langCode)
                           .arg(locale.toString(pixels, 'f', 1)));
    column->addWidget(LineLabel);

    auto* lengthRow = new QHBoxLayout;
    auto* lengthLabel = NamedLabel(this, "LengthLabel");
    lengthLabel->setText(arealyx::MessageText(ShownText::SetScaleLengthLabel, langCode));
    LengthEdit = new QDoubleSpinBox(this);
    LengthEdit->setObjectName(QStringLiteral("LengthEdit"));
    LengthEdit->setDecimals(3);
    LengthEdit->setRange(0.001, 1e6);
    UnitBox = new QComboBox(this);
    UnitBox->setObjectName(QStringLiteral("UnitBox"));
    // Items are added in unit index order, so the box's current index is the unit index that
    // Answer returns.
    for (int unit = 0; unit < arealyx::kUnitCount; ++unit)
        UnitBox->addItem(QString::fromLatin1(arealyx::UnitFromIndex(unit)->label));
    const int unit = arealyx::UnitFromIndex(unitIndex) ? unitIndex : 0;
    UnitBox->setCurrentIndex(unit);
    FitLengthToUnit(LengthEdit, unit);
    // The line's own length times N gives the real length: 0.0381 m at 1:100 opens as 3.81. It is
    // set after the decimals are fitted, or a short length would be rounded to 3 decimals.
    LengthEdit->setValue(arealyx::LineLengthIn(line, unit) * mapScale);
    lengthLabel->setBuddy(LengthEdit);
    lengthRow->addWidget(lengthLabel);
    lengthRow->addWidget(LengthEdit, 1);
    lengthRow->addWidget(UnitBox);
    column->addLayout(lengthRow);

    // A plan's line is known by its real length: with the scale, the paper length follows.
    auto* scaleRow = new QHBoxLayout;
    auto* scaleLabel = NamedLabel(this, "MapScaleLabel");
    scaleLabel->setText(arealyx::MessageText(ShownText::SetScaleMapScaleLabel, langCode));
    MapScaleEdit = new QLineEdit(QString::number(mapScale, 'g', 15), this);
    MapScaleEdit->setObjectName(QStringLiteral("MapScaleEdit"));
    MapScaleEdit->setToolTip(arealyx::MessageText(ShownText::SetScaleMapScaleNote, langCode));
    scaleLabel->setBuddy(MapScaleEdit);
    scaleRow->addWidget(scaleLabel);
    scaleRow->addWidget(MapScaleEdit, 1);
    column->addLayout(scaleRow);
    auto* scaleNote = NamedLabel(this, "MapScaleNote");
    scaleNote->setWordWrap(true);
    scaleNote->setText(arealyx::MessageText(ShownText::SetScaleMapScaleNote, langCode));
    column->addWidget(scaleNote);

    AxisLabel = NamedLabel(this, "AxisLabel");
    AxisLabel->setWordWrap(true);
    column->addWidget(AxisLabel);
    ResultLabel = NamedLabel(this, "ResultLabel");
    ResultLabel->setWordWrap(true);
    column->addWidget(ResultLabel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddOkCancel(this, buttons, OkButton, CancelButton);
    column->addLayout(buttons);

    // Connected once the starting values are in, since UpdateResult needs the labels and the OK
    // button built above; the explicit call below fills them the first time.
    connect(LengthEdit, &QDoubleSpinBox::valueChanged, this, &TScaleForm::UpdateResult);
    // A new unit does not convert the typed number. Slots run in connection order, so the decimals
    // and minimum fit the new unit before UpdateResult reads the value.
    connect(UnitBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { FitLengthToUnit(LengthEdit, index); });
    connect(UnitBox, &QComboBox::currentIndexChanged, this, &TScaleForm::UpdateResult);
    connect(MapScaleEdit, &QLineEdit::textChanged, this, &TScaleForm::UpdateResult);
    UpdateResult();
    LengthEdit->selectAll();
    LengthEdit->setFocus();
}

arealyx::KnownLength TScaleForm::Answer() const
{
    return {LengthEdit->value(), UnitBox->currentIndex(), MapScale().value_or(1)};
}

std::optional<double> TScaleForm::MapScale() const
{
    return arealyx::ParseMapScale(MapScaleEdit->text());
}

void TScaleForm::UpdateResult()
{
    using arealyx::ScaleAxis;
    // Answer puts 1 in place of an unreadable drawing scale, so the axis label can be filled in
    // either way; the MapScale check below then keeps a result worked out at 1:1 from being shown
    // or accepted.
    const arealyx::KnownLengthScale scale = arealyx::ScaleFromKnownLength(line_, Answer());
    AxisLabel->setText(scale.axis == ScaleAxis::Both ? QString()
                       : scale.axis == ScaleAxis::Horizontal
                           ? arealyx::MessageText(ShownText::SetScaleHorizontalOnly, langCode_)
                           : arealyx::MessageText(ShownText::SetScaleVerticalOnly, langCode_));
    AxisLabel->setVisible(scale.axis != ScaleAxis::Both);
    if (!MapScale()) {
        OkButton->setEnabled(false);
        ResultLabel->setText(arealyx::MessageText(ShownText::SetScaleMapScaleWrong, langCode_));
        return;
    }
    OkButton->setEnabled(scale.problem == arealyx::ScaleProblem::None);
    if (scale.problem != arealyx::ScaleProblem::None) {
        ResultLabel->setText(arealyx::ScaleProblemText(scale.problem, langCode_));
        return;
    }
    const QLocale locale;
    // The locale writes a minus sign itself, so just the plus is added: 0.25 shows as +0.25.
    const QString error = (scale.errorPercent > 0 ? QStringLiteral("+") : QString()) +
                          locale.toString(scale.errorPercent, 'f', 2);
    ResultLabel->setText(arealyx::MessageText(ShownText::SetScaleResult, langCode_)
                             .arg(locale.toString(scale.exactDpi, 'f', 2))
                             .arg(scale.dpi)
                             .arg(error));
}
