#pragma once

#include "core/i18n/Languages.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

namespace arealyx {

// What a row of the main window's text table sets on the element it names.
enum class MainTextProperty {
    Caption,      // caption of a button or label, text of a menu item
    Hint,         // tool tip of a tool button or swatch
    StatusPanel,  // text of panel kPositionStatusPanel of the status bar
    WindowTitle,  // title of the main window
    MenuBarWidth, // width in pixels of the tool bar that shows the main menu
};

inline constexpr int kPositionStatusPanel = 1;

// One element of the main window and its text in each language (UTF-8, in kLanguages order).
struct MainTextRow {
    const char* objectName;
    MainTextProperty property;
    std::array<const char*, kLanguageCount> texts;
    const char* builtIn = nullptr; // the design text where it is not the Russian one
};

// Every text the language switch sets on the main window, in the order it sets them.
std::span<const MainTextRow> MainTexts();

// The row of objectName and property, or nullptr.
const MainTextRow* FindMainText(QStringView objectName, MainTextProperty property);

// languageIndex is a position in kLanguages.
QString MainText(const MainTextRow& row, int languageIndex);

// The text the element carries before any language is applied; nullopt where the design sets
// nothing (the menu bar's width).
std::optional<QString> MainBuiltInText(const MainTextRow& row);

// The menu bar's width for a language.
int MenuBarWidth(int languageIndex);

} // namespace arealyx
