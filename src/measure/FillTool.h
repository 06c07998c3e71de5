/*
 * The fill happens on press; releasing the left button records the undo snapshot.
 */
#pragma once

#include "tools/Tool.h"

class FillTool : public Tool {
public:
    using Tool::Tool;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
};
