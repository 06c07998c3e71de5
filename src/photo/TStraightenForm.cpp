/*
 * Builds the dialog that asks for a reference's size and unit, and turns its fields back into a
 * PhotoReference. The constructor fills the fields from a starting reference and sends edits to
 * one handler, which settles the OK button before it emits SizeChanged. The find and pick buttons
 * only raise signals; whoever listens reports back through SetStatus and SetComplete. OK depends
 * on both the completeness flag and the width, so a change to either one goes through UpdateOk.
 */
#include "photo/TStraightenForm.h"

#include "core/Units.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

using arealyx::PhotoReference;
using arealyx::ShownText;

namespace {

QDoubleSpinBox* LengthField(QWidget* parent, const char* name, double value)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDecimals(2);
    // Set before the value, because the spin box clamps to the range it has at that moment: under
    // Qt's default maximum of 99.99, a start of 150 would become 99.99.
    field->setRange(0, 100000);
    field->setValue(value);
    // A stray wheel over the dialog must not change a length the user never touched.
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

} // namespace

TStraightenForm::TStraightenForm(const PhotoReference& start, const QString& langCode,
                                 QWidget* parent)
    : QDialog(parent), kind_(start.kind)
{
    const bool marks = start.kind == PhotoReference::Kind::Marks;
    setObjectName(QStringLiteral("StraightenForm"));
    const auto text = [&langCode](ShownText id) { return arealyx::MessageText(id, langCode); };
    setWindowTitle(
        text(marks ? ShownText::StraightenMarksTitle : ShownText::StraightenSquareTitle));
    auto* column = new QVBoxLayout(this);
    labStatus = new QLabel(this);
    labStatus->setObjectName(QStringLiteral("labStatus"));
    labStatus->setWordWrap(true);
    labStatus->setMinimumWidth(360);
    column->addWidget(labStatus);

    auto* form = new QFormLayout;
    auto* size = new QHBoxLayout;
    edWidth = LengthField(this, "edWidth", start.width);
    size->addWidget(edWidth);
    if (marks) {
        size->addWidget(new QLabel(QStringLiteral("\u00D7"), this));
        // Equal sides are shown as 0, which the special text below blanks: 17 x 17 opens as 17 and
        // an empty height, 17 x 25 shows both. Reference() turns the 0 back into the width.
        edHeight = LengthField(this, "edHeight", start.height == start.width ? 0 : start.height);
        // Empty: the marks make a square.
        edHeight->setSpecialValueText(QStringLiteral(" "));
        size->addWidget(edHeight);
    }
    form->addRow(
        text(marks ? ShownText::StraightenMarksApartLabel : ShownText::StraightenSideLabel), size);
    cbUnit = new QComboBox(this);
    cbUnit->setObjectName(QStringLiteral("cbUnit"));
    for (int index = 0; index < arealyx::kUnitCount; ++index)
        cbUnit->addItem(QString::fromUtf8(arealyx::UnitFromIndex(index)->label));
    // An index outside the unit list falls to the nearest end, so -1 selects the first unit.
    cbUnit->setCurrentIndex(std::clamp(start.unitIndex, 0, arealyx::kUnitCount - 1));
    form->addRow(text(ShownText::StraightenUnitLabel), cbUnit);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    btnFindAgain = new QPushButton(text(ShownText::StraightenFindAgain), this);
    btnFindAgain->setObjectName(QStringLiteral("btnFindAgain"));
    btnPickByHand = new QPushButton(text(ShownText::StraightenPickByHand), this);
    btnPickByHand->setObjectName(QStringLiteral("btnPickByHand"));
    buttons->addWidget(btnFindAgain);
    buttons->addWidget(btnPickByHand);
    buttons->addStretch(1);
    AddOkCancel(this, buttons, OkButton, CancelButton);
    column->addLayout(buttons);

    connect(btnFindAgain, &QPushButton::clicked, this, &TStraightenForm::FindAgain);
    connect(btnPickByHand, &QPushButton::clicked, this, &TStraightenForm::PickByHand);
    const auto changed = [this] {
        UpdateOk();
        emit SizeChanged();
    };
    // Connected only after the fields are filled, so the starting values emit no SizeChanged.
    connect(edWidth, &QDoubleSpinBox::valueChanged, this, changed);
    if (edHeight) connect(edHeight, &QDoubleSpinBox::valueChanged, this, changed);
    connect(cbUnit, &QComboBox::currentIndexChanged, this, changed);
    // complete_ is still false here, so OK starts disabled even with a valid width.
    UpdateOk();
}

PhotoReference TStraightenForm::Reference() const
{
    PhotoReference reference;
    reference.kind = kind_;
    reference.width = edWidth->value();
    // A square reference has no height field and a square pattern leaves it at 0; both take the
    // width, so 17 and 0 give 17 x 17.
    reference.height = edHeight && edHeight->value() > 0 ? edHeight->value() : reference.width;
    reference.unitIndex = cbUnit->currentIndex();
    return reference;
}

void TStraightenForm::SetStatus(const QString& text)
{
    labStatus->setText(text);
}

void TStraightenForm::SetComplete(bool complete)
{
    complete_ = complete;
    UpdateOk();
}

void TStraightenForm::UpdateOk()
{
    // The height is not tested, since 0 is a valid entry there.
    OkButton->setEnabled(complete_ && edWidth->value() > 0);
}
