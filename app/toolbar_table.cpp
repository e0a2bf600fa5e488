/*
 * Holds the toolbar's layout as a constant table in rising x order and hands it out as a read-only
 * view. Separators carry empty texts and C::None, so code that walks the rows must look at the
 * item kind before using icon or command. Buttons within a group start 44 or 45 apart, which
 * leaves 3 or 4 between them at a kToolButtonSize of 41.
 */
#include "toolbar_table.h"

#include "maker.h"

namespace ampelora {

namespace {

using C = Command;
using I = ToolbarItem;

// clang-format off
constexpr ToolbarRow kToolbar[] = {
    {4,   I::Button,    "SpeedButton8",  "新建实验",   ":/toolbar/new.svg",        C::New, true},
    {48,  I::Button,    "SpeedButton9",  "打开实验",   ":/toolbar/open.svg",       C::Open, true},
    {92,  I::Button,    "SpeedButton10", "保存实验",   ":/toolbar/save.svg",       C::Save, true},
    {140, I::Separator, "Bevel1",        "",           "",                         C::None, true},
    {152, I::Button,    "SpeedButton11", "修复",       ":/toolbar/repair.svg",     C::Repair, true},
    {196, I::Button,    "SpeedButton12", "删除",       ":/toolbar/delete.svg",     C::Delete, true},
    {240, I::Button,    "SpeedButton1",  "显示器件箱", ":/toolbar/box.svg",        C::ComponentBox, false},
    {284, I::Button,    "SpeedButton13", "计数器工具", ":/toolbar/calculator.svg", C::Calculator, true},
    {332, I::Separator, "Bevel2",        "",           "",                         C::None, true},
    {344, I::Button,    "SpeedButton15", kMakerEducationHint, ":/toolbar/web.svg", C::WebPage, true},
    {388, I::Button,    "SpeedButton2",  "写信给作者", ":/toolbar/mail.svg",       C::Mail, true},
    {433, I::Button,    "SpeedButton14", "",           ":/toolbar/help.svg",       C::Help, true},
    {484, I::Separator, "Bevel3",        "",           "",                         C::None, true},
    {556, I::Toggle,    "SpeedButton3",  "显示电流方向", ":/toolbar/arrows.svg",   C::CurrentArrows, true},
    {600, I::Button,    "NotebookButton", "数据记录",   ":/toolbar/notebook.svg",   C::Notebook, false},
};
// clang-format on

}  // namespace

// The span points into the static table, so it stays valid for the whole run, and its length
// follows the rows.
std::span<const ToolbarRow> toolbar_rows() { return kToolbar; }

}  // namespace ampelora
