/*
 * Builds a fixed-size dialog with one tab of plain text for each help language. The constructor
 * calls Page once per language, and each call creates a sheet, fills its text box and appends the
 * tab, so the order of the calls decides the tab positions. Sheet and Memo later turn a HelpPage
 * value into such a position, one through the tab widget and the other through an array of the
 * members.
 */
#include "dialogs/THelpForm.h"

#include "core/i18n/HelpTexts.h"
#include "core/i18n/Languages.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/DialogParts.h"
#include "i18n/Flags.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Returns the text box and hands the sheet back through `sheet`, so one call sets both members of
// a pair. The sheet starts without a parent; addTab gives it to the tab widget, which then owns it
// and the box inside. flagCode must be a code LanguageIndex knows, because the result is
// dereferenced directly.
QPlainTextEdit* Page(QTabWidget* pages, QWidget** sheet, const char* sheetName,
                     const char* memoName, arealyx::HelpPage page, const char* flagCode)
{
    *sheet = new QWidget;
    (*sheet)->setObjectName(QString::fromLatin1(sheetName));
    auto* memo = new QPlainTextEdit(*sheet);
    memo->setObjectName(QString::fromLatin1(memoName));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Where the wrapped text is taller than the page, a scroll bar keeps its end within reach.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setPlainText(arealyx::HelpText(page));
    auto* fill = new QVBoxLayout(*sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(memo);
    pages->addTab(*sheet, FlagIcon(*arealyx::LanguageIndex(QString::fromLatin1(flagCode))),
                  arealyx::HelpPageCaption(page));
    return memo;
}

} // namespace

THelpForm::THelpForm(QWidget* parent) : QDialog(parent)
{
    using arealyx::HelpPage;
    setObjectName(QStringLiteral("HelpForm"));
    UseDialogLook(this);
    setWindowTitle(*arealyx::ShownBuiltInText(arealyx::ShownText::HelpTitle));
    // Room for a page of paragraphs and for the five tabs in a row.
    setFixedSize(560, 520);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(16, 16, 528, 453);
    Memo1 = Page(PageControl1, &TabSheet1, "TabSheet1", "Memo1", HelpPage::English, "eng");
    Memo2 = Page(PageControl1, &TabSheet2, "TabSheet2", "Memo2", HelpPage::Russian, "rus");
    Memo3 = Page(PageControl1, &TabSheet3, "TabSheet3", "Memo3", HelpPage::Ukrainian, "ukr");
    Memo4 = Page(PageControl1, &TabSheet4, "TabSheet4", "Memo4", HelpPage::German, "ger");
    Memo5 = Page(PageControl1, &TabSheet5, "TabSheet5", "Memo5", HelpPage::French, "fra");
    PageControl1->setCurrentWidget(TabSheet1);

    btnOK = CloseButton(this, QRect(235, 484, 90, 25));
    CentreOnScreen(this);
}

QWidget* THelpForm::Sheet(arealyx::HelpPage page) const
{
    return PageControl1->widget(static_cast<int>(page));
}

QPlainTextEdit* THelpForm::Memo(arealyx::HelpPage page) const
{
    // The boxes stand in tab order, so a page value of 0 gives Memo1 and 4 gives Memo5. The value
    // must lie in that range.
    QPlainTextEdit* const memos[] = {Memo1, Memo2, Memo3, Memo4, Memo5};
    return memos[static_cast<int>(page)];
}
