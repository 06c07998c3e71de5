/*
 * Turns a language code into its kLanguages position, the index other text tables share.
 */
#include "core/i18n/Languages.h"

namespace arealyx {

std::optional<int> LanguageIndex(const QString& code)
{
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == QLatin1String(kLanguages[i].code)) return i;
    return std::nullopt;
}

} // namespace arealyx
