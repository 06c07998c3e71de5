// The rulers' hair lines and the pointer position read-out in the status bar.
#include "app/Unit1.h"
#include "core/Coordinates.h"
#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "tools/PictureView.h"
#include "tools/RsRuler.h"

#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

void TForm1::ShowPointerPosition(int x, int y)
{
    const double zoom = State.ZoomFactor();
    if (zoom > 0) lastPointerOnPicture_ = QPointF(x, y) / zoom;
    // The drawing tools work at the crosshair's centre, so the read-out follows it there.
    const QToolButton* current = CurrentToolButton();
    const bool atCrosshair = current == btnPen || current == btnLine || current == btnRect ||
                             current == btnEllipse || current == btnErase || current == btnScale;
    const int tip = atCrosshair && zoom > 0 ? arealyx::TipOffset(zoom) : 0;
    int px = x + tip;
    int py = y + tip;
    if (current == btnBrush && zoom > 0) {
        // The fill starts at the bucket's drip: the read-out shows that pixel where it is shown.
        const QPoint seed = arealyx::PointerToPixel({x, y}, zoom) + arealyx::FillSeedOffset(zoom);
        px = arealyx::RoundInt(seed.x() * zoom);
        py = arealyx::RoundInt(seed.y() * zoom);
    }
    RsRuler1->SetHairLinePos(px - ScrollBox1->horizontalScrollBar()->value());
    RsRuler2->SetHairLinePos(py - ScrollBox1->verticalScrollBar()->value());
    // Measured from the picture's edge through the ruler's scale, whatever the scroll position.
    const QChar point = QLocale().decimalPoint().at(0);
    SetStatusText(2,
                  QStringLiteral("X=") +
                      arealyx::FormatGeneral3(RsRuler1->Pos2Unit(px) - RsRuler1->Offset(), point));
    SetStatusText(3,
                  QStringLiteral("Y=") +
                      arealyx::FormatGeneral3(RsRuler2->Pos2Unit(py) - RsRuler2->Offset(), point));
}

void TForm1::RefreshPointerPosition()
{
    // Where the pointer is over the picture now; away from it, the picture point it was last at,
    // so a new zoom, unit or picture never leaves numbers of the old one.
    const double zoom = State.ZoomFactor();
    if (Document->isNull() || zoom <= 0) return;
    if (const std::optional<QPoint> pointer = Image1->PointerPosition()) {
        ShowPointerPosition(pointer->x(), pointer->y());
    } else if (lastPointerOnPicture_) {
        const QPointF picturePoint = *lastPointerOnPicture_;
        ShowPointerPosition(arealyx::RoundInt(picturePoint.x() * zoom),
                            arealyx::RoundInt(picturePoint.y() * zoom));
        lastPointerOnPicture_ = picturePoint; // kept exact, not re-rounded at every zoom
    }
}
