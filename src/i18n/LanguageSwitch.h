#pragma once

#include "core/i18n/Languages.h"

#include <QString>
#include <array>
#include <functional>

class QAction;
class QMenuBar;
class QToolBar;
class QWidget;

// The language switch: every text of the main window from the language table in one sweep, and
// the Language menu's check mark and flag.
class LanguageSwitch {
public:
    LanguageSwitch(QWidget* window, QToolBar* menuHolder, QMenuBar* menuBar,
                   std::array<QAction*, arealyx::kLanguageCount> items,
                   std::function<void(int panel, const QString& text)> setStatusText);

    // The window's texts in langCode; an unrecognised code leaves every text as it is.
    void Apply(const QString& langCode);
    // The menu marks the language at this index.
    void Mark(int languageIndex);

private:
    QWidget* window_;
    QToolBar* menuHolder_;
    QMenuBar* menuBar_;
    std::array<QAction*, arealyx::kLanguageCount> items_;
    std::function<void(int panel, const QString& text)> setStatusText_;
};
