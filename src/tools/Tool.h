#pragma once

#include <Qt>

class TForm1;

// What a mouse action on the picture does while a palette button is down. Positions are in
// displayed (zoomed) pixels, as the picture view reports them; each tool converts them itself.
class Tool {
public:
    explicit Tool(TForm1& form) : form_(form) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
    virtual void MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
    virtual void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
    // Ends a drag in progress without finishing it, before another command changes the picture.
    virtual void CancelDrag() {}

protected:
    TForm1& form_;
};
