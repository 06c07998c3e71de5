#pragma once

#include <QString>
#include <array>
#include <optional>

namespace arealyx {

inline constexpr int kLanguageCount = 5;

// A language of the interface with its menu item and the index of its flag in the main
// window's image list.
struct LanguageInfo {
    const char* code;
    const char* menuItem;
    int flagImageIndex;
};

// In the order in which codes are compared and texts are stored.
inline constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {"eng", "mnuEng", 4},
    {"rus", "mnuRus", 5},
    {"ukr", "mnuUkr", 26},
    {"ger", "mnuGer", 27},
    {"fra", "mnuFra", 30},
}};

// The windows are designed with the Russian texts.
inline constexpr int kBuiltInLanguageIndex = 1;

// The position of code in kLanguages, compared exactly (letter case included); nullopt for
// any other text, the empty one too.
std::optional<int> LanguageIndex(const QString& code);

} // namespace arealyx
