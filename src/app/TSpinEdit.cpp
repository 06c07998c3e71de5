#include "app/TSpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <limits>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setSingleStep(1);
    setValue(0);
    setAccelerated(false);
    setKeyboardTracking(false);
    lineEdit()->setReadOnly(true);
    // Without wheel focus a wheel turn over the edit neither focuses nor changes it.
    setFocusPolicy(Qt::StrongFocus);
}

void TSpinEdit::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit Stepped();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    // A resolution moves one dot per inch at a time, whichever key steps it.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        stepBy(event->key() == Qt::Key_PageUp ? 1 : -1);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore(); // the parent gets it
        return;
    }
    QSpinBox::wheelEvent(event);
}
