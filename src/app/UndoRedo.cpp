// The Edit menu's Undo and Redo and the window's keys.
#include "app/StatusPanel.h"
#include "app/Unit1.h"
#include "measure/TResultsForm.h"
#include "tools/Tool.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

void TForm1::mnuUndoClick()
{
    RunCommand([this] {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
        Document->Undo();
    });
    DropFillNote();
}

void TForm1::mnuRedoClick()
{
    RunCommand([this] {
        if (Tool* tool = CurrentTool()) tool->CancelDrag();
        Document->Redo();
    });
    DropFillNote();
}

void TForm1::DropFillNote()
{
    // The fill it spoke of is no longer what the picture shows.
    if (!fillNote_.isEmpty() && StatusText(4) == fillNote_) {
        SetStatusText(4, ZoomText());
        StatusPanels[4]->setToolTip(QString());
    }
    fillNote_.clear();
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
        const QWidget* window = widget != nullptr ? widget->window() : nullptr;
        // From the Results window the Edit menu's keys work as the menus' other keys do; the
        // tool's keys and Escape stay with the window they were pressed in.
        const bool results = window != nullptr && window == ResultsForm1;
        if (!seen && (window == this || results) && isEnabled()) {
            lastKeyPress_ = event;
            lastKey_ = key->key();
            // Taken by the tool, the key goes no further (Enter would press a default button).
            if (!results && ToolKeyDown(key->key(), key->modifiers())) return true;
            if (!key->isAutoRepeat() && !(results && key->key() == Qt::Key_Escape))
                FormKeyDown(key->key(), key->modifiers());
        }
    }
    return QWidget::eventFilter(watched, event);
}
