#pragma once

#include "tools/Tool.h"

#include <QPoint>
#include <functional>

// Set scale's drag: a rubber band over the picture, never drawn into it, from the press to the
// last move; the release hands the line on to the command.
class ScaleTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void CancelDrag() override;
    bool Dragging() const override { return dragging_; }

    // The drag ended with a line from start to end, in picture pixels.
    std::function<void(QPoint start, QPoint end)> OnLineDrawn;

private:
    void ShowBand();

    bool dragging_ = false;
    QPoint start_;
    QPoint end_;
};
