/*
 * Holds the main menu and the context menu as flat constant tables in which a row's level alone
 * gives the nesting: its parent is the nearest earlier row of a lower level. main_menu_rows copies
 * the main table into a vector and puts level 2 rows from the kinds table behind each row marked
 * as a kind submenu. popup_menu_rows needs no such expansion and returns a view of its table.
 */
#include "menu_table.h"

#include "model/kinds.h"

namespace ampelora {

namespace {

using C = Command;
using R = MenuRowRole;

// clang-format off
constexpr MenuRow kMainMenu[] = {
    {0, "N3",  "文件(&F)", "", true, false, false, C::None, 0},
    {1, "N9",  "新建 (&N)", "", true, false, false, C::New, 0},
    {1, "O2",  "打开 (&O)", "", true, false, false, C::Open, 0},
    {1, "O1",  "保存 (&S)", "", false, false, false, C::Save, 0, R::Item, true},
    {1, "A1",  "另存为 ...(&A)", "", false, false, false, C::SaveAs, 0, R::Item, true},
    {1, "N10", "-", "", true, false, false, C::None, 0},
    {1, "N11", "编译成可执行文件 (&B)", "", false, false, false, C::None, 0},
    {1, "N12", "-", "", true, false, false, C::None, 0},
    {1, kRecentMenuName, "最近的实验", "", true, false, false, C::None, 0, R::RecentList},
    {1, "q1",  "退出 (&Q)", "", true, false, false, C::Quit, 0},

    {0, "E1",  "编辑(&E)", "", false, false, false, C::None, 0, R::Item, true},
    {1, "Undo1", "撤销", "Ctrl+Z", false, false, false, C::Undo, 0},
    {1, "Redo1", "重做", "Ctrl+Y; Ctrl+Shift+Z", false, false, false, C::Redo, 0},
    {1, "UndoLine", "-", "", true, false, false, C::None, 0},
    {1, "N15", "复制", "Ctrl+C", false, false, false, C::Copy, 0},
    {1, "N16", "剪切", "Ctrl+X", false, false, false, C::Cut, 0},
    {1, "N17", "粘贴", "Ctrl+V", false, false, false, C::Paste, 0},
    {1, "N13", "-", "", true, false, false, C::None, 0},
    {1, "N24", "删除", "Del", true, false, false, C::Delete, 0},
    {1, "N18", "-", "", true, false, false, C::None, 0},
    {1, "N19", "修复", "Ctrl+R", true, false, false, C::Repair, 0},
    {1, "N20", "属性", "Ctrl+A", true, false, false, C::Properties, 0},

    {0, "N14",   "元件(&O)", "", false, false, false, C::None, 0, R::Item, true},
    {1, "N25",   "电源", "", true, false, false, C::None, 0, R::KindSubmenu},
    {1, "N26",   "电阻", "", true, false, false, C::None, 0, R::KindSubmenu},
    {1, "N27",   "仪表", "", true, false, false, C::None, 0, R::KindSubmenu},
    {1, "N28",   "开关", "", true, false, false, C::None, 0, R::KindSubmenu},
    {1, "N29",   "输出", "", true, false, false, C::None, 0, R::KindSubmenu},
    {1, "N30",   "其他", "", true, false, false, C::None, 0, R::KindSubmenu},

    {0, "N31", "视图(&V)", "", false, false, false, C::None, 0, R::Item, true},
    {1, "N32", "工具条", "", true, true, true, C::Toolbar, 0},
    {1, "N33", "器件箱", "", true, false, true, C::ComponentBox, 0},
    {1, "ViewZoomLine", "-", "", true, false, false, C::None, 0},
    {1, "ZoomIn",     "放大", "Ctrl+=; Ctrl++", true, false, false, C::ZoomIn, 0},
    {1, "ZoomOut",    "缩小", "Ctrl+-", true, false, false, C::ZoomOut, 0},
    {1, "ZoomActual", "实际大小", "Ctrl+0", true, false, false, C::ActualSize, 0},
    {1, "ZoomFit",    "适合窗口", "", true, false, false, C::FitWindow, 0},
    {1, "FullScreen", "全屏", "F11", true, false, true, C::FullScreen, 0},
    {1, "ShowParameters", "显示参数", "", true, false, true, C::ShowParameters, 0},
    {1, "ViewToolsLine", "-", "", true, false, false, C::None, 0},
    {1, "NotebookItem", "数据记录", "Ctrl+D", true, false, true, C::Notebook, 0},
    {1, "Grid1", "对齐网格", "", true, false, true, C::SnapToGrid, 0},

    {0, "N34", "帮助(&H) ", "", true, false, false, C::None, 0},
    {1, "A2",  "关于(&A)", "", true, false, false, C::About, 0},
    {1, "N36", "-", "", true, false, false, C::None, 0},
    {1, "H1",  "使用帮助 (&H)", "", true, false, false, C::Help, 0},

    {0, "N35", "网络(&N)", "", true, false, false, C::None, 0},
    {1, "Z1",  "访问软件主页(&Z)", "", true, false, false, C::WebPage, 0},
    {1, "N38", "-", "", true, false, false, C::None, 0},
    {1, "N39", "写信给项目组(&E)", "", true, false, false, C::Mail, 0},
};

// These rows start at level 1 with no level 0 row above them. Pasting carries PasteHere where the
// main menu has Paste, so the two can be handled apart. The shortcuts stay empty, since the main
// menu's rows already hold the keys for copy, delete, repair and properties.
constexpr MenuRow kPopupMenu[] = {
    {1, "N4", "复制", "", false, false, false, C::Copy, 0},
    {1, "N5", "粘贴", "", false, false, false, C::PasteHere, 0},
    {1, "N6", "删除", "", true, false, false, C::Delete, 0},
    {1, "N2", "-", "", true, false, false, C::None, 0},
    {1, "N1", "修复", "", true, false, false, C::Repair, 0},
    {1, "N7", "-", "", true, false, false, C::None, 0},
    {1, "N8", "属性", "", true, false, false, C::Properties, 0},
};
// clang-format on

}  // namespace

// The rows are returned by value, but their name and caption are bare pointers to texts stored
// elsewhere, so the kinds' texts must outlive the rows.
std::vector<MenuRow> main_menu_rows() {
    std::vector<MenuRow> rows;
    for (const MenuRow& row : kMainMenu) {
        // The submenu's own row goes in before its kinds, because the order in the vector decides
        // which submenu they belong to.
        rows.push_back(row);
        // A submenu's caption is also its search key: it must match the group text in the kinds
        // table, or the submenu stays empty. The rows added below have no command; the kind's code
        // in the last field says what they choose. The recent list is copied as a single row with
        // nothing under it.
        if (row.role != R::KindSubmenu) continue;
        // The table's texts are literals, so their data ends in a terminator.
        for (const KindInfo& k : all_kinds())
            if (k.group == row.caption)
                rows.push_back({2, k.menu_name.data(), k.caption.data(), "", true, false, false, C::None, k.code});
    }
    return rows;
}
// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const MenuRow> popup_menu_rows() { return kPopupMenu; }

}  // namespace ampelora
