// The rulers' hair lines and the pointer position read-out in the status bar.
#include "app/Unit1.h"
#include "core/Coordinates.h"
#include "core/NumberFormat.h"
#include "tools/RsRuler.h"

#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

void TForm1::ShowPointerPosition(int x, int y)
{
    // The drawing tools work at the crosshair's centre, so the read-out follows it there.
    const QToolButton* current = CurrentToolButton();
    const bool atCrosshair = current == btnPen || current == btnLine || current == btnRect ||
                             current == btnEllipse || current == btnErase || current == btnScale;
    const int tip =
        atCrosshair && State.ZoomFactor() > 0 ? arealyx::TipOffset(State.ZoomFactor()) : 0;
    const int px = x + tip;
    const int py = y + tip;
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
