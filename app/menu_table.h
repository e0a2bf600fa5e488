#pragma once
// The menu bar and the context menu as data.
#include <span>

#include <vector>

#include "commands.h"

namespace ampelora {

// What a row of level 1 makes besides a plain item or separator.
enum class MenuRowRole {
    Item,
    RecentList,   // the submenu of the recent experiments
    KindSubmenu,  // a submenu holding the kinds of the group named by its caption
};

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
    MenuRowRole role = MenuRowRole::Item;
    bool needs_experiment = false;  // enabled once an experiment is new or open
};

// The submenu of the experiments opened or saved last.
inline constexpr char kRecentMenuName[] = "RecentExperiments";

// The kinds' submenus expanded from the kinds table, in its order.
std::vector<MenuRow> main_menu_rows();
std::span<const MenuRow> popup_menu_rows();

}  // namespace ampelora
