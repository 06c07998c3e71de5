/*
 * Builds the options dialog at a designed size, then fits it to its captions each time it is
 * shown. The constructor creates the widgets and fills both unit lists; showEvent measures the
 * captions again, because they may have changed since. The buttons only end the dialog with a
 * result, and the chosen values stay in the public widgets for the caller to read. keyPressEvent
 * keeps Enter and Escape from ending it.
 */
#include "dialogs/TOptionsForm.h"

#include "core/Units.h"
#include "core/i18n/HelpTexts.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    UseDialogLook(this);
    setWindowTitle(*arealyx::ShownBuiltInText(arealyx::ShownText::OptionsTitle));
    setFixedSize(284, 174);

    cbAutoPost =
        new QCheckBox(*arealyx::ShownBuiltInText(arealyx::ShownText::AutoPosterizeCaption), this);
    cbAutoPost->setObjectName(QStringLiteral("cbAutoPost"));
    // The caption stands left of the box.
    cbAutoPost->setLayoutDirection(Qt::RightToLeft);
    cbAutoPost->setGeometry(20, 12, 193, 17);

    labUnit = new QLabel(*arealyx::ShownBuiltInText(arealyx::ShownText::UnitLabelCaption), this);
    labUnit->setObjectName(QStringLiteral("labUnit"));
    labUnit->move(20, 40);
    labUnit->setMaximumWidth(145);

    // A choice only: typed text would select no unit at all.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->addItems(arealyx::UnitListItems());
    // The items must be in the list before this, since sizeHint measures them; 49 is the least
    // width.
    ComboBox1->setGeometry(168, 36, std::max(49, ComboBox1->sizeHint().width()),
                           ComboBox1->sizeHint().height());

    labAreaUnit = new QLabel(*arealyx::ShownBuiltInText(arealyx::ShownText::AreaUnitCaption), this);
    labAreaUnit->setObjectName(QStringLiteral("labAreaUnit"));
    labAreaUnit->move(20, 76);
    labAreaUnit->setMaximumWidth(145);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    // The visible text and the stored name are kept apart, so the text can be translated without
    // touching the name. Squared takes its text from the shown texts, while the other units borrow
    // AreaLabel from a temporary ResultUnits.
    for (const QString& name : arealyx::AreaUnitNames()) {
        const arealyx::AreaUnit unit = *arealyx::AreaUnitNamed(name);
        const QString text =
            unit == arealyx::AreaUnit::Squared
                ? *arealyx::ShownBuiltInText(arealyx::ShownText::AreaUnitSquaredItem)
                : arealyx::ResultUnits{arealyx::LengthUnit::Centimetre, unit, 1}.AreaLabel();
        ComboBox2->addItem(text, name);
    }
    ComboBox2->setCurrentIndex(0);
    // Its width follows the items' text, which the language changes after it is built.
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2->setGeometry(168, 72, 284 - 168 - 8, ComboBox2->sizeHint().height());

    const auto button = [this](const char* name, const char* caption, const QIcon& glyph, int x) {
        auto* b = new QPushButton(glyph, QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 128, 75, 25);
        // Enter and Escape press neither button.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", arealyx::kOkCaption, TickIcon(), 44);
    BitBtn2 = button("BitBtn2", arealyx::kCancelCaption, CrossIcon(), 164);
    // Neither slot resets the widgets, so a caller must check the dialog's result before using the
    // values: after Cancel they still hold what the user picked.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Its designed place on the screen, not centred.
    move(406, 253);
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    // The designed 193 by 17 is a floor: a long caption widens the box, and a shorter one later
    // brings it back.
    cbAutoPost->resize(std::max(193, cbAutoPost->sizeHint().width()),
                       std::max(17, cbAutoPost->sizeHint().height()));
    labUnit->adjustSize();
    labAreaUnit->adjustSize();
    // The area unit in view is read whole ("Einheit im Quadrat"): the box reaches to the
    // window's edge, and the window widens where a language needs more.
    const int combo = std::max(284 - 168 - 8, ComboBox2->sizeHint().width());
    ComboBox2->resize(combo, ComboBox2->height());
    // The widest need wins. With the list at 108 the second figure is 168 + 108 + 8 = 284, the
    // designed width; a list of 150 makes it 326. A check box at its floor needs only 20 + 193 + 8
    // = 221.
    setFixedWidth(std::max({284, 168 + combo + 8, cbAutoPost->x() + cbAutoPost->width() + 8}));
    QDialog::showEvent(event);
}

// QDialog would reject on Escape and could click a button on Enter. Accepting the event without
// passing it on stops both; other keys keep their usual handling.
void TOptionsForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
