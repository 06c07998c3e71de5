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

QPlainTextEdit* Page(QTabWidget* pages, QWidget** sheet, const char* sheetName,
                     const char* memoName, arealyx::HelpPage page, const char* flagCode)
{
    *sheet = new QWidget;
    (*sheet)->setObjectName(QString::fromLatin1(sheetName));
    auto* memo = new QPlainTextEdit(*sheet);
    memo->setObjectName(QString::fromLatin1(memoName));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The lines were broken for a narrower font than this platform's: where the wrapped text is
    // taller than the page, a scroll bar keeps its end within reach.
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
    setObjectName(QStringLiteral("HelpForm"));
    UseDialogLook(this);
    setWindowTitle(*arealyx::ShownBuiltInText(arealyx::ShownText::HelpTitle));
    setFixedSize(396, 356);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(16, 16, 369, 289);
    Memo1 = Page(PageControl1, &TabSheet1, "TabSheet1", "Memo1", arealyx::HelpPage::English, "eng");
    Memo2 = Page(PageControl1, &TabSheet2, "TabSheet2", "Memo2", arealyx::HelpPage::Russian, "rus");
    PageControl1->setCurrentWidget(TabSheet1);

    btnOK = CloseButton(this, QRect(160, 320, 90, 25));
    CentreOnScreen(this);
}
