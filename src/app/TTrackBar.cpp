/*
 * Ties wheel turns to focus, with a focus policy that keeps the wheel from granting it.
 */
#include "app/TTrackBar.h"

#include <QWheelEvent>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TTrackBar::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore(); // the parent gets it
        return;
    }
    QSlider::wheelEvent(event);
}
