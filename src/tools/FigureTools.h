#pragma once

#include "core/document/PictureDocument.h"
#include "core/draw/Drawing.h"
#include "tools/Tool.h"

#include <QPoint>
#include <optional>

// Line, rectangle and ellipse: a left-button drag shows the figure as a rubber band drawn in
// not-xor mode, so drawing it again wipes it; the release draws the figure for good in the pen
// colour and records an undo step. The three differ only in the outline they draw.
class FigureTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void CancelDrag() override;
    bool Dragging() const override { return edit_.has_value(); }

protected:
    using Stroke = void (*)(QImage&, QPoint, QPoint, arealyx::DrawingPen, arealyx::PenMode);
    virtual Stroke Figure() const = 0;

private:
    void Draw(arealyx::PenMode mode);

    int width_ = 0; // taken at the button press and kept for the whole drag
    QPoint start_;
    QPoint end_;
    // The drag in progress, rubber band and all: one undo step from the press to the release.
    std::optional<arealyx::PictureEdit> edit_;
};

class LineTool : public FigureTool {
public:
    using FigureTool::FigureTool;

protected:
    Stroke Figure() const override { return arealyx::StrokeLine; }
};

class RectangleTool : public FigureTool {
public:
    using FigureTool::FigureTool;

protected:
    Stroke Figure() const override { return arealyx::StrokeRectangle; }
};

class EllipseTool : public FigureTool {
public:
    using FigureTool::FigureTool;

protected:
    Stroke Figure() const override { return arealyx::StrokeEllipse; }
};
