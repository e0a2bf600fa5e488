#pragma once
// The toolbar Panel3 as data: buttons, separators and the wire-colour
// swatch, at their x positions.
#include <span>

#include "commands.h"

namespace ampelora {

enum class ToolbarItem { Button, Toggle, Separator };

struct ToolbarRow {
    int x;
    ToolbarItem item;
    const char* name;
    const char* hint;  // "" for none
    const char* icon;  // resource path of the picture
    Command command;
    bool enabled;      // at start-up
};

inline constexpr int kToolbarHeight = 49;
inline constexpr int kToolButtonSize = 41;
inline constexpr int kToolButtonY = 4;

std::span<const ToolbarRow> toolbar_rows();

}  // namespace ampelora
