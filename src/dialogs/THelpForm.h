#pragma once

#include "core/i18n/ShownTexts.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The help window: a page of text for each language. What the user types into a page lives only
// as long as the window.
class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // The page of `page`, and its text box.
    QWidget* Sheet(arealyx::HelpPage page) const;
    QPlainTextEdit* Memo(arealyx::HelpPage page) const;

    QPushButton* btnOK = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // English
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* TabSheet2 = nullptr; // Russian
    QPlainTextEdit* Memo2 = nullptr;
    QWidget* TabSheet3 = nullptr; // Ukrainian
    QPlainTextEdit* Memo3 = nullptr;
    QWidget* TabSheet4 = nullptr; // German
    QPlainTextEdit* Memo4 = nullptr;
    QWidget* TabSheet5 = nullptr; // French
    QPlainTextEdit* Memo5 = nullptr;
};
