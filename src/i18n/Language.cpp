// The language switch: the main window's texts in one sweep, and the Language menu.
#include "app/Unit1.h"
#include "core/i18n/Languages.h"
#include "core/i18n/MainTexts.h"
#include "i18n/Flags.h"
#include "measure/TResultsForm.h"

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

// Each of these classes has its own setter, hence the casts. None derives from another, so the
// order of the tests is free; an object of some other class is left alone.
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

void SetHint(QObject* target, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

} // namespace

// Takes the language from State.LangCode, so that must be set first, as SelectLanguage does. The
// menu's check marks are not touched here.
void TForm1::SetLanguage()
{
    // The results window may not exist. It is handed the code before the lookup below, so it
    // receives an unrecognised one too.
    if (ResultsForm1) ResultsForm1->SetLanguage(State.LangCode);
    const std::optional<int> language = arealyx::LanguageIndex(State.LangCode);
    // An unrecognised code leaves every text as it is.
    if (!language) return;
    for (const MainTextRow& row : arealyx::MainTexts()) {
        const QString name = QString::fromLatin1(row.objectName);
        // findChild searches descendants only, so a row that names the form itself is matched
        // separately. A name that matches nothing stops a debug build at the assertion; otherwise
        // the row is skipped.
        QObject* target = name == objectName() ? this : findChild<QObject*>(name);
        Q_ASSERT_X(target, "SetLanguage", row.objectName);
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
            SetStatusText(arealyx::kPositionStatusPanel, text);
            break;
        case MainTextProperty::WindowTitle:
            setWindowTitle(text);
            break;
        case MainTextProperty::MenuBarWidth:
            // The widths suit a narrow system font; a wider one must not push menus off the bar.
            ToolBar1->layout()->invalidate();
            // The table holds the width as text, and toInt gives 0 where it is no number, so the
            // layout's hint then decides. A text of 300 with a hint of 340 gives 340. The hint
            // reflects only captions set by earlier rows.
            ToolBar1->setFixedWidth(std::max(text.toInt(), ToolBar1->layout()->sizeHint().width()));
            break;
        }
    }
    // The menu bar lays its buttons out again for the new captions.
    MainMenu1->adjustSize();
    ShowResolutionSource();
}

// languageIndex must be a valid position in kLanguages, as it is used unchecked.
void TForm1::SelectLanguage(int languageIndex)
{
    State.LangCode = QString::fromLatin1(arealyx::kLanguages[languageIndex].code);
    SetLanguage();
    // The actions must stand in the order of kLanguages, because i is both the position here and
    // the index given to FlagIcon. A swapped pair would tick the wrong language.
    QAction* const items[arealyx::kLanguageCount] = {mnuEng, mnuRus, mnuUkr, mnuGer, mnuFra};
    for (int i = 0; i < arealyx::kLanguageCount; ++i) {
        items[i]->setChecked(i == languageIndex);
        // The empty icon removes the flag from the previous choice.
        items[i]->setIcon(i == languageIndex ? FlagIcon(i) : QIcon());
    }
}

// The handlers look their index up by code, so they do not depend on the table's order; the code
// must be in the table, since the result is dereferenced directly.
void TForm1::mnuEngClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("eng")));
}
void TForm1::mnuRusClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("rus")));
}
void TForm1::mnuUkrClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("ukr")));
}
void TForm1::mnuGerClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("ger")));
}
void TForm1::mnuFraClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("fra")));
}
