#pragma once

#include "tools/Tool.h"

// The fill tool: a left click floods the region under the bucket's drip with the fill colour, a
// right click floods it back to white.
class FillTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void CancelDrag() override { edit_.reset(); }
    bool Dragging() const override { return edit_.has_value(); }

private:
    // A left click's fill until its release records it.
    std::optional<arealyx::PictureEdit> edit_;
};
