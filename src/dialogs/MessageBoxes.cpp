/*
 * Asks and informs through QMessageBox, blocking in exec() until the user answers. The one- and
 * two-button boxes share RunBox; the save question builds its own box because it needs custom
 * captions and an explicit Escape button. FitTitle widens a box just before it is run.
 */
#include "dialogs/MessageBoxes.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Room for the title bar's icon and buttons beside the title text.
constexpr int kTitleBarExtras = 140;

// Adds an empty row whose spacer has the title's width, which forces the whole box to be at least
// that wide. A title of 200 pixels asks for 340.
void FitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // Without a grid layout the box simply keeps its own width.
    if (grid == nullptr) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    // The spacer has no height and spans all columns; the grid takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

int RunBox(QWidget* parent, const QString& title, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(defaultButton);
    FitTitle(box);
    return box.exec();
}

} // namespace

void ShowMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    RunBox(parent, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    // Escape counts as No, the only button with that role.
    return RunBox(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

int AskSaveDontSaveCancel(QWidget* parent, const QString& title, const QString& text,
                          const QString& save, const QString& dontSave, const QString& cancel)
{
    QMessageBox box(QMessageBox::NoIcon, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.button(QMessageBox::Save)->setText(save);
    box.button(QMessageBox::Discard)->setText(dontSave);
    box.button(QMessageBox::Cancel)->setText(cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    FitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Save:
        return 0;
    case QMessageBox::Discard:
        return 1;
    // Covers Cancel, which Escape and closing the window also lead to.
    default:
        return 2;
    }
}
