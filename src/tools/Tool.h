#pragma once

#include "core/document/PictureDocument.h"
#include "tools/ToolContext.h"

#include <Qt>
#include <optional>

// What a mouse action on the picture does while a palette button is down. Positions are in
// displayed (zoomed) pixels, as the picture view reports them; each tool converts them itself.
// A tool sees the window only through its context, and keeps its drag to itself.
class Tool {
public:
    explicit Tool(ToolContext& context) : context_(context) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    virtual void MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
    virtual void MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
    virtual void MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
    // The second press of a double click; false leaves it to MouseDown, as a plain press.
    virtual bool MouseDoubleClick(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
    {
        return false;
    }
    // A key pressed while the tool is current and no text field has the focus; true when the
    // tool took it.
    virtual bool KeyDown(int, Qt::KeyboardModifiers) { return false; }
    // Ends a drag in progress without finishing it, before another command changes the picture.
    virtual void CancelDrag() {}
    // Whether a drag is in progress.
    virtual bool Dragging() const { return false; }

protected:
    // Ends the drag's edit as one undo step; a release with nothing drawn records an unchanged
    // step all the same, as every release of a drawing tool does. The edit ends even when the
    // recording fails.
    void CommitDrag(std::optional<arealyx::PictureEdit>& edit);

    ToolContext& context_;
};
