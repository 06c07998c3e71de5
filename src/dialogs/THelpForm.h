#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The help window: an English and a Russian page of text. What the user types into a page lives
// only as long as the window.
class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    QPushButton* btnOK = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // English
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* TabSheet2 = nullptr; // Russian
    QPlainTextEdit* Memo2 = nullptr;
};
