#pragma once
// The menu bar and the context menu as data.
#include <span>

#include "commands.h"

namespace ampelora {

struct MenuRow {
    int level;             // 0 a menu of the bar, 1 its item, 2 an item of a submenu
    const char* name;      // object name
    const char* caption;   // "-" is a separator
    const char* shortcut;  // portable key text, "; " between alternatives, "" for none
    bool enabled;          // at start-up
    bool checked;          // a check mark at start-up (checkable items only)
    bool checkable;
    Command command;
    int tool;              // placement items: the kind they choose
};

// The submenu of the experiments opened or saved last.
inline constexpr char kRecentMenuName[] = "RecentExperiments";

std::span<const MenuRow> main_menu_rows();
std::span<const MenuRow> popup_menu_rows();

}  // namespace ampelora
