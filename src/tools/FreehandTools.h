#pragma once

#include "core/document/PictureDocument.h"
#include "core/draw/Drawing.h"
#include "tools/Tool.h"

#include <QPoint>
#include <optional>

// The pen and the eraser: a left-button drag draws a freehand stroke, which its release records
// as an undo step. They differ only in the colour they draw with.
class FreehandTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void CancelDrag() override;
    bool Dragging() const override { return edit_.has_value(); }

protected:
    virtual arealyx::Color StrokeColor() const = 0;

private:
    void NoteStroke(QPoint from, QPoint to);

    // Colour and width are taken at the button press and kept for the whole stroke.
    arealyx::DrawingPen pen_;
    QPoint last_;
    // The stroke in progress: one undo step from the press to the release.
    std::optional<arealyx::PictureEdit> edit_;
};

class PenTool : public FreehandTool {
public:
    using FreehandTool::FreehandTool;

protected:
    arealyx::Color StrokeColor() const override;
};

// Paints white; it does not bring back what the scan held.
class EraserTool : public FreehandTool {
public:
    using FreehandTool::FreehandTool;

protected:
    arealyx::Color StrokeColor() const override { return arealyx::kWhite; }
};
