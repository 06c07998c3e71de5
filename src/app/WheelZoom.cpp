// Zooming from the keyboard and the mouse wheel, by the zoom tool's levels.
#include "app/Unit1.h"
#include "core/Zoom.h"
#include "tools/PictureView.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

void TForm1::ApplyZoom(int percent)
{
    State.ZoomPercent = percent;
    Image1->SetZoom(State.ZoomFactor());
    // The ruler scales, and with them the offsets, follow the zoom by the resolution fields' rule.
    UpdateRulerScales();
    SetStatusText(4, ZoomText());
    RefreshPointerPosition();
}

void TForm1::ZoomAround(int percent, QPointF displayed)
{
    if (percent == State.ZoomPercent) return;
    // Where the point is in the visible area, and which picture point lies under it.
    const QPointF inViewport = displayed + QPointF(Image1->pos());
    const QPointF picturePoint = displayed / State.ZoomFactor();
    ApplyZoom(percent);
    const QPointF moved = picturePoint * State.ZoomFactor();
    ScrollBox1->horizontalScrollBar()->setValue(qRound(moved.x() - inViewport.x()));
    ScrollBox1->verticalScrollBar()->setValue(qRound(moved.y() - inViewport.y()));
    RefreshPointerPosition();
}

void TForm1::Image1WheelZoom(int steps, QPointF displayed)
{
    if (Document->isNull()) return;
    int percent = State.ZoomPercent;
    for (int i = 0; i < steps; ++i)
        percent = arealyx::ZoomIn(percent);
    for (int i = 0; i > steps; --i)
        percent = arealyx::ZoomOut(percent);
    ZoomAround(percent, displayed);
}

void TForm1::ZoomKeepingCentre(int percent)
{
    if (Document->isNull()) return;
    // The picture point at the middle of the visible area stays there; a picture smaller than
    // the area is centred on its own middle.
    const QRect visible = ScrollBox1->viewport()->rect();
    const QPointF centre = QRectF(visible).center() - QPointF(Image1->pos());
    const QPointF onPicture(Image1->width() <= visible.width() ? Image1->width() / 2.0 : centre.x(),
                            Image1->height() <= visible.height() ? Image1->height() / 2.0
                                                                 : centre.y());
    ZoomAround(percent, onPicture);
}

void TForm1::ConnectZoomCommands()
{
    connect(mnuZoomIn, &QAction::triggered, this,
            [this] { ZoomKeepingCentre(arealyx::ZoomIn(State.ZoomPercent)); });
    connect(mnuZoomOut, &QAction::triggered, this,
            [this] { ZoomKeepingCentre(arealyx::ZoomOut(State.ZoomPercent)); });
    Image1->OnZoomWheel = [this](int steps, QPointF displayed) {
        Image1WheelZoom(steps, displayed);
    };
}
