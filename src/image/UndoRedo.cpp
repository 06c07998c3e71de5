// The Edit menu's Undo and Redo, their keys, and the recording of snapshots.
#include "app/Unit1.h"
#include "tools/PictureView.h"
#include "tools/Tool.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

void TForm1::UpdateHistoryCommands()
{
    mnuUndo->setEnabled(History1.CanUndo());
    mnuRedo->setEnabled(History1.CanRedo());
}

void TForm1::ResetHistory()
{
    History1.ResetHistory(Picture1);
    UpdateHistoryCommands();
}

void TForm1::NotePictureChange(const QRect& changed)
{
    unpainted_ |= changed;
    History1.NoteChange(Picture1, changed);
}

void TForm1::NotePictureChanges(const QList<QRect>& changed)
{
    // Noted even when empty: a filter goes through every pixel, and may have changed none.
    History1.NoteChange(Picture1, QRect());
    for (const QRect& rect : changed)
        History1.NoteChange(Picture1, rect);
}

// The tools record from their mouse handlers: a capture that runs out of memory is shown here
// and leaves the history as it was.
void TForm1::RecordSnapshot()
{
    RunCommand([this] { History1.RecordSnapshot(Picture1); });
    UpdateHistoryCommands();
}

void TForm1::RecordSnapshot(const QRect& changed)
{
    RunCommand([this, &changed] { History1.RecordSnapshot(Picture1, changed); });
    UpdateHistoryCommands();
}

void TForm1::mnuUndoClick()
{
    RunCommand([this] {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
        if (History1.Undo(Picture1)) RepaintImage();
    });
    UpdateHistoryCommands();
}

void TForm1::mnuRedoClick()
{
    RunCommand([this] {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
        if (History1.Redo(Picture1)) RepaintImage();
    });
    UpdateHistoryCommands();
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) CancelSetScale();
    if (!(shift & Qt::ControlModifier)) return;
    if (key == Qt::Key_Z && mnuUndo->isEnabled()) mnuUndoClick();
    if (key == Qt::Key_Y && mnuRedo->isEnabled()) mnuRedoClick();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees every key press before its controls do. A press that travels up through
    // several widgets arrives here more than once and is handled once; a release ends it. A
    // disabled window (a scan is running) takes no keys, even those meant for its controls.
    if (event->type() == QEvent::KeyRelease) {
        lastKeyPress_ = nullptr;
    } else if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool seen = event == lastKeyPress_ && key->key() == lastKey_;
        if (!seen && widget != nullptr && widget->window() == this && isEnabled()) {
            lastKeyPress_ = event;
            lastKey_ = key->key();
            if (!key->isAutoRepeat()) FormKeyDown(key->key(), key->modifiers());
        }
    }
    return QWidget::eventFilter(watched, event);
}
