#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRect>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The pictures of the auxiliary windows, drawn for this program.
QIcon TickIcon();                           // OK buttons
QIcon CrossIcon();                          // Cancel buttons
QPixmap MakerEmblem(int width, int height); // the about box's emblem; small, the maker's menu item
QPixmap MakerWordMark(int width, int height);
QPixmap ProgramIcon(int size);

// The "OK" button with its tick that closes an information window: its default button.
QPushButton* CloseButton(QDialog* dialog, const QRect& geometry);
// The "OK" and "Cancel" buttons at the end of `row`, OK the default; they accept and reject
// `dialog`. Every dialog of the program ends so.
void AddOkCancel(QDialog* dialog, QHBoxLayout* row, QPushButton*& ok, QPushButton*& cancel);
// The main window's font, which a dialog does not inherit.
void UseDialogLook(QWidget* window);
// Places a window in the middle of its screen.
void CentreOnScreen(QWidget* window);
