#pragma once

#include "tools/Tool.h"

// The zoom tool: left button in, right button out, any button re-applies the view size, the
// ruler scales and the zoom text. The picture's pixels and the scroll positions stay as they are.
class ZoomTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
};
