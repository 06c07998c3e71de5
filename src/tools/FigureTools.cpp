#include "tools/FigureTools.h"

#include "core/Coordinates.h"

void FigureTool::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton || context_.Document().isNull()) return;
    const double zoom = context_.Zoom();
    width_ = arealyx::PenWidthOnImage(context_.PenWidth(), zoom);
    start_ = end_ = arealyx::DrawnPoint({x, y}, zoom);
    edit_.emplace(context_.Document());
}

void FigureTool::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y)
{
    if (!(buttons & Qt::LeftButton) || !edit_) return;
    Draw(arealyx::PenMode::NotXor); // wipes the previous rubber band
    end_ = arealyx::DrawnPoint({x, y}, context_.Zoom());
    Draw(arealyx::PenMode::NotXor);
}

void FigureTool::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    if (button != Qt::LeftButton) return;
    // The figure ends at the last move; the release position is not used. The copy covers the
    // last rubber band pixel for pixel, so only the figure in the pen colour remains.
    if (edit_) Draw(arealyx::PenMode::Copy);
    CommitDrag(edit_);
}

void FigureTool::CancelDrag()
{
    // The rubber band is wiped before the picture is replaced, so no stray outline is left in it.
    if (!edit_) return;
    Draw(arealyx::PenMode::NotXor);
    edit_.reset();
}

void FigureTool::Draw(arealyx::PenMode mode)
{
    // The pen colour of the moment, as the rubber band and the figure have always taken it.
    Figure()(edit_->Pixels(), start_, end_, {context_.PenColor(), width_}, mode);
    // The outline stays inside the corners' box widened by the pen; a pixel more for its caps.
    const int reach = width_ / 2 + 2;
    edit_->Note(QRect(start_, end_).normalized().adjusted(-reach, -reach, reach, reach));
}
