// The fill tool: a left click floods the region under the bucket's drip with the fill colour, a
// right click floods it back to white.
#include "measure/FillTool.h"
#include "app/Unit1.h"
#include "core/Coordinates.h"
#include "core/measure/FloodFill.h"
#include "core/measure/MeasureJob.h"

#include <QToolButton>

void FillTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const double zoom = form_.State.ZoomFactor();
    const QPoint seed = arealyx::PointerToPixel({x, y}, zoom) + arealyx::FillSeedOffset(zoom);
    QRect changed;
    if (button == Qt::RightButton) {
        changed = arealyx::FloodFill(form_.Picture1.pixels, seed, arealyx::kWhite,
                                     arealyx::FillType::Surface);
    } else {
        const bool byBorder = form_.btnBorder->isChecked();
        changed = arealyx::FillLeftClick(form_.Picture1.pixels, seed,
                                         byBorder ? arealyx::FillType::Border
                                                  : arealyx::FillType::Surface,
                                         form_.State.CurFillColor, form_.State.CurPenColor);
    }
    // Noted even when empty: the fill went through the pixels and the history must know it
    // changed nothing.
    form_.NotePictureChange(changed);
    if (!changed.isEmpty()) form_.RepaintChangedPixels();
}

void FillTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    // Only the left button records; a right-button refill is never an undo step of its own.
    if (button == Qt::LeftButton) form_.RecordSnapshot();
}
