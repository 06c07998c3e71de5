/*
 * Puts one language's texts into a window that belongs to someone else. Apply walks the text
 * table, finds each row's object by name and sets the property the row asks for; status bar text
 * leaves through a callback. Mark updates the menu items separately, so a full switch needs both
 * calls. The current language is not remembered here.
 */
#include "i18n/LanguageSwitch.h"

#include "core/i18n/MainTexts.h"
#include "i18n/Flags.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using arealyx::MainTextProperty;
using arealyx::MainTextRow;

namespace {

void SetCaption(QObject* target, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
}

// QAction is not a widget, so it needs its own branch; any widget can take a tooltip through the
// second.
void SetHint(QObject* target, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

} // namespace

// The pointers are kept but not owned, so the window, bars and actions must outlive this object's
// use. items must follow the order of kLanguages, and setStatusText must not be empty, because
// calling an empty std::function throws.
LanguageSwitch::LanguageSwitch(QWidget* window, QToolBar* menuHolder, QMenuBar* menuBar,
                               std::array<QAction*, arealyx::kLanguageCount> items,
                               std::function<void(int panel, const QString& text)> setStatusText)
    : window_(window), menuHolder_(menuHolder), menuBar_(menuBar), items_(items),
      setStatusText_(std::move(setStatusText))
{
}

void LanguageSwitch::Apply(const QString& langCode)
{
    const std::optional<int> language = arealyx::LanguageIndex(langCode);
    // An unrecognised code leaves every text as it is.
    if (!language) return;
    for (const MainTextRow& row : arealyx::MainTexts()) {
        const QString name = QString::fromLatin1(row.objectName);
        QObject* target =
            name == window_->objectName() ? window_ : window_->findChild<QObject*>(name);
        Q_ASSERT_X(target, "LanguageSwitch", row.objectName);
        if (!target) continue;
        const QString text = arealyx::MainText(row, *language);
        switch (row.property) {
        case MainTextProperty::Caption:
            SetCaption(target, text);
            break;
        case MainTextProperty::Hint:
            SetHint(target, text);
            break;
        case MainTextProperty::StatusPanel:
            // The row's named object only has to exist; the text itself goes to this fixed panel.
            setStatusText_(arealyx::kPositionStatusPanel, text);
            break;
        case MainTextProperty::WindowTitle:
            window_->setWindowTitle(text);
            break;
        case MainTextProperty::MenuBarWidth:
            // The widths suit a narrow system font; a wider one must not push menus off the bar.
            menuHolder_->layout()->invalidate();
            // The table's width is a minimum: 300 against a layout hint of 340 gives 340. Rows
            // that set captions must come before this one to be counted in the hint.
            menuHolder_->setFixedWidth(
                std::max(text.toInt(), menuHolder_->layout()->sizeHint().width()));
            break;
        }
    }
    // The menu bar lays its buttons out again for the new captions.
    menuBar_->adjustSize();
}

// An index that matches no item, such as -1, unchecks them all and clears their icons.
void LanguageSwitch::Mark(int languageIndex)
{
    for (int i = 0; i < arealyx::kLanguageCount; ++i) {
        items_[i]->setChecked(i == languageIndex);
        items_[i]->setIcon(i == languageIndex ? FlagIcon(i) : QIcon());
    }
}
