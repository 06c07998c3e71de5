#pragma once

#include "tools/Tool.h"

#include <QPoint>

// The hand tool: dragging with the left button scrolls the picture so that the pixel grabbed at
// the press stays under the pointer.
class HandTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) override;

    // Where the drag took hold of the picture, in displayed pixels.
    QPoint GrabbedAt() const { return start_; }

private:
    QPoint start_;
};
