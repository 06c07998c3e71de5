#include "tools/FillTool.h"

#include "core/Coordinates.h"
#include "core/detect/FillDoubt.h"
#include "core/document/PictureDocument.h"
#include "core/measure/FloodFill.h"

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
    const QImage& pixels = edit_->Pixels();
    const bool onPicture = pixels.rect().contains(seed);
    const QRgb before = onPicture ? pixels.pixel(seed) : 0;
    std::int64_t count = 0;
    const QRect painted = arealyx::FillLeftClick(edit_->Pixels(), seed, context_.FillMode(),
                                                 context_.FillColor(), context_.PenColor(), &count);
    // Noted even when empty: the fill went through the pixels and the history must know it
    // changed nothing.
    edit_->Note(painted);
    if (!onPicture) return;
    const arealyx::PictureDocument& document = context_.Document();
    context_.ReportFill(arealyx::JudgeFill(edit_->Pixels(), seed, before, painted, count,
                                           document.DpiX(), document.DpiY()),
                        count);
}

void FillTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button == Qt::LeftButton) CommitDrag(edit_);
}
