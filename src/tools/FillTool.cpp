#include "tools/FillTool.h"

#include "core/Coordinates.h"
#include "core/measure/FloodFill.h"
#include "core/measure/MeasureJob.h"

void FillTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const double zoom = context_.Zoom();
    const QPoint seed = arealyx::PointerToPixel({x, y}, zoom) + arealyx::FillSeedOffset(zoom);
    if (button == Qt::RightButton) {
        // Only the left button records; a right-button refill is never an undo step of its own.
        arealyx::PictureEdit refill(context_.Document());
        refill.Note(
            arealyx::FloodFill(refill.Pixels(), seed, arealyx::kWhite, arealyx::FillType::Surface));
        return;
    }
    edit_.emplace(context_.Document());
    // Noted even when empty: the fill went through the pixels and the history must know it
    // changed nothing.
    edit_->Note(arealyx::FillLeftClick(edit_->Pixels(), seed, context_.FillMode(),
                                       context_.FillColor(), context_.PenColor()));
}

void FillTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::LeftButton) CommitDrag(edit_);
}
