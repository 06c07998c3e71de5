#pragma once

#include "core/i18n/ShownTexts.h"

#include <QString>
#include <QStringList>

namespace arealyx {

// The help window's pages: their tab captions and texts, the same in every language.
QString HelpPageCaption(HelpPage page);
QStringList HelpLines(HelpPage page);
// The lines joined with line breaks, as the page's text box shows them.
QString HelpText(HelpPage page);

// The about box's texts, the same in every language (its title comes from AboutTitle).
struct AboutTexts {
    QString product;    // Label3
    QString subtitle;   // Label8
    QString version;    // Label4
    QString maker;      // Label6
    QString notice;     // Label5
    QString place;      // Label9
    QString webAddress; // Label7, opens HomeUrl()
    QString contact;    // Label10
};
AboutTexts AboutBoxTexts();

// The web pages of the Help menu and the about box, set when the program is built.
QString HomeUrl();
QString DonateUrl();

// Captions that no language changes.
inline constexpr const char* kMakerMenuCaption = "Tarvelo";
inline constexpr const char* kOkCaption = "OK";
inline constexpr const char* kCancelCaption = "Cancel";

} // namespace arealyx
