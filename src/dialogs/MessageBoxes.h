#pragma once

#include <QString>

class QWidget;

// The program's message box: the text, an OK button and no icon. It is wide enough for its
// title, which window managers otherwise cut short over a short message.
void ShowMessageBox(QWidget* parent, const QString& title, const QString& text);

// A question with Yes and No, No the default; true when the user answers Yes.
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);

// The question before a changed picture is closed: three buttons with these captions, Save the
// default and Escape Cancel. Returns 0 for Save, 1 for Don't save, 2 for Cancel.
int AskSaveDontSaveCancel(QWidget* parent, const QString& title, const QString& text,
                          const QString& save, const QString& dontSave, const QString& cancel);
