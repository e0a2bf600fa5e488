#pragma once
// What the editing asks of the windows around the canvas.
#include <string>

#include "model/records.h"

namespace ampelora {

class EditorShell {
public:
    virtual ~EditorShell() = default;
    // Information box with one OK button (UTF-8).
    virtual void show_message(const std::string& text) = 0;
    // The short-circuit warning window with the source's message (UTF-8).
    virtual void show_warning(const std::string& text) = 0;
    // The canvas image changed (a redraw or marks): show it.
    virtual void canvas_changed() = 0;
    // The modal parameter dialog of `kind` editing record `index`; it has
    // closed when this returns.
    virtual void open_properties(int kind, int index) = 0;
    // The component box's "no tool" button: every kind button up, tool 0.
    virtual void tool_reset() = 0;
    // The context menu at a canvas point.
    virtual void context_menu(Point at) = 0;
    // The wire-colour swatch (0x00BBGGRR).
    virtual int swatch_color() const = 0;
};

}  // namespace ampelora
