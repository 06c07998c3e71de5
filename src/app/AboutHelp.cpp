// The Help menu: the help window, the about box and the two web pages.
#include "app/Unit1.h"
#include "core/i18n/HelpTexts.h"
#include "core/i18n/ShownTexts.h"
#include "dialogs/TAboutForm.h"
#include "dialogs/THelpForm.h"

#include <QTabWidget>

using arealyx::ShownText;

void TForm1::mnuAboutClick()
{
    TAboutForm form(OpenUrl, this);
    // With no text for this language the form keeps the title it was built with.
    if (const auto title = arealyx::LocalizedText(ShownText::AboutTitle, State.LangCode)) {
        form.setWindowTitle(*title);
        // The tab is looked up by its sheet, so the caption stays right if the pages are
        // reordered.
        form.PageControl1->setTabText(form.PageControl1->indexOf(form.TabSheet3), *title);
    }
    form.exec();
}

void TForm1::mnuHelpDClick()
{
    THelpForm form(this);
    if (const auto title = arealyx::LocalizedText(ShownText::HelpTitle, State.LangCode))
        form.setWindowTitle(*title);
    // The page is chosen before exec(), which returns only once the window is closed.
    form.PageControl1->setCurrentWidget(form.Sheet(arealyx::FrontHelpPage(State.LangCode)));
    form.exec();
}

void TForm1::mnuTarveloClick()
{
    OpenUrl(QUrl(arealyx::HomeUrl()));
}

void TForm1::mnuDonateClick()
{
    OpenUrl(QUrl(arealyx::DonateUrl()));
}
