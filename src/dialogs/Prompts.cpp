/*
 * Shows the exception being handled in a message box titled in the interface language.
 */
#include "dialogs/Prompts.h"

#include "core/ErrorMessage.h"
#include "core/i18n/ShownTexts.h"

void Prompts::ReportCommandError() const
{
    ShowMessage(arealyx::MessageText(arealyx::ShownText::ErrorTitle, LangCode()),
                arealyx::CurrentErrorMessage());
}
