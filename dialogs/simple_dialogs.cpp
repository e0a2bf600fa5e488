/*
 * Holds the simple dialogs as a table and does their work on plain strings, with no widgets
 * involved. A dialog is looked up by kind, opening_entries() formats the record's fields for its
 * boxes, check_entries() tests what was typed, and store_entries() writes it back. The texts run
 * parallel to the descriptor's rows throughout, so text i belongs to row i. real_field() is the
 * one place that maps a row's field to a number in the circuit, for reading and writing alike.
 * store_entries() parses the texts again and depends on check_entries() having passed them.
 */
#include "dialogs/simple_dialogs.h"

#include <cmath>

#include "dialogs/entry_text.h"
#include "model/kinds.h"
#include "model/gbk.h"
#include "model/number_text.h"
#include "model/parameters.h"

namespace ampelora {

namespace {

// Descriptors keep bare pointers to these texts, which is sound because the arrays last as long as
// the program. The dialog decodes them as UTF-8.
constexpr char kPositive[] = "请输入一个正实数!";
constexpr char kReal[] = "请输入一个实数!";
constexpr char kNonNegative[] = "请输入一个大于或等于零的实数!";
constexpr char kPositiveWhole[] = "请输入一个大于零的整数!";
constexpr char kOhmWide[] = "（欧姆）";
constexpr char kAmpereWide[] = "（安培）";

constexpr Extent kWideEdit{73, 23};
constexpr Extent kTallEdit{73, 24};

RowDescriptor internal_resistance(Pos label, Pos edit, Pos unit) {
    return {"内阻：", label, edit, kEditSize, kOhmWide, unit, Field::R, Rule::NonNegative, kNonNegative};
}

// Designated initialisers must follow the member order of SimpleDialogDescriptor, and a member
// left out takes its default there: no fixed position, no fixed text, no extra, no pack. The order
// of rows matters as well, since it is the order of checking and of the edit boxes.
std::vector<SimpleDialogDescriptor> build_table() {
    std::vector<SimpleDialogDescriptor> t;
    // The name row has an empty message because Rule::Text can't fail. Its null unit means that no
    // unit label is made.
    t.push_back({.window_class = "TForm2", .kind = kResistor, .caption = "电阻元件", .client = {198, 173},
                 .picture_slot = 1, .picture_at = {{60, 8}},
                 .rows = {{"名称：", {20, 52}, {72, 44}, kTallEdit, nullptr, {}, Field::Name, Rule::Text, "", true},
                          {"电阻值：", {8, 80}, {72, 76}, kTallEdit, "(欧姆)", {152, 80}, Field::R, Rule::Positive,
                           kPositive, true}},
                 .extra = Extra::ShowLabelCheck, .ok_at = {12, 144}, .cancel_at = {112, 144}});
    // The voltage may be zero or negative. It is the one row under Rule::AnyReal, and so the one
    // whose box is reset to "0" on a bad entry.
    t.push_back({.window_class = "TForm3", .kind = kPowerSupply, .caption = "无限电源", .client = {203, 169},
                 .picture_slot = 10, .picture_at = {{56, 8}},
                 .rows = {{"电压值：", {8, 68}, {64, 60}, kWideEdit, "(伏特)", {140, 68}, Field::Emf, Rule::AnyReal, kReal},
                          {"内阻：", {24, 100}, {64, 92}, kWideEdit, kOhmWide, {136, 100}, Field::R, Rule::NonNegative,
                           kNonNegative}},
                 .ok_at = {12, 140}, .cancel_at = {116, 140}});
    // The voltage here is only a printed text. With no pack set, store_entries() writes the
    // internal resistance and leaves emf alone.
    t.push_back({.window_class = "TForm9", .kind = kDryCell, .caption = "1.5伏干电池", .client = {198, 153},
                 .picture_slot = 5, .picture_at = {{44, 8}},
                 .rows = {internal_resistance({24, 80}, {64, 72}, {132, 80})},
                 .fixed_text = FixedText{"电压值：1.5 伏特", {24, 48}}, .ok_at = {12, 124}, .cancel_at = {112, 124}});
    t.push_back({.window_class = "TForm14", .kind = kStorageBattery, .caption = "蓄电池", .client = {198, 209},
                 .picture_slot = 6, .picture_at = {{60, 4}},
                 .rows = {internal_resistance({24, 136}, {64, 128}, {132, 136})},
                 .fixed_text = FixedText{"电压值：2.0 伏特", {24, 104}}, .ok_at = {12, 180}, .cancel_at = {112, 180}});
    t.push_back({.window_class = "TForm16", .kind = kNineVoltBattery, .caption = "9V 电池", .client = {197, 197},
                 .at = Pos{463, 114}, .picture_slot = 9, .picture_at = {{72, 4}},
                 .rows = {internal_resistance({20, 124}, {60, 116}, {128, 124})},
                 .fixed_text = FixedText{"电压值：9 伏特", {20, 92}}, .ok_at = {12, 168}, .cancel_at = {112, 168}});
    // The only sizeable one: 232 x 216 outside, about 224 x 189 inside.
    t.push_back({.window_class = "TForm18", .kind = kDryBatteryPack, .caption = "干电池组", .client = {224, 189},
                 .resizable = true, .at = Pos{359, 112}, .picture_slot = 7, .picture_at = {{52, 8}},
                 .rows = {{"单节内阻：", {20, 92}, {88, 88}, kEditSize, kOhmWide, {152, 92}, Field::PackCellResistance,
                           Rule::NonNegative, kNonNegative},
                          {"电池节数：", {20, 120}, {88, 116}, kEditSize, "（节）", {160, 120}, Field::PackCellCount,
                           Rule::PositiveWhole, kPositiveWhole}},
                 .fixed_text = FixedText{"单节电压值：1.5 伏特", {20, 64}}, .ok_at = {24, 160}, .cancel_at = {124, 160},
                 .pack = PackStore::DryCells});
    // Both rows are per-cell inputs; the pack setting makes store_entries() work out the total r
    // and emf from them, at 2.0 volts a cell.
    t.push_back({.window_class = "TForm19", .kind = kStorageBatteryPack, .caption = "蓄电池组", .client = {209, 239},
                 .picture_slot = 8, .picture_at = {{60, 4}},
                 .rows = {{"单节内阻：", {16, 144}, {84, 140}, kEditSize, kOhmWide, {148, 144}, Field::PackCellResistance,
                           Rule::NonNegative, kNonNegative},
                          {"蓄电池节数：", {1, 172}, {84, 168}, kEditSize, "（节）", {156, 172}, Field::PackCellCount,
                           Rule::PositiveWhole, kPositiveWhole}},
                 .fixed_text = FixedText{"单节电压值：2.0 伏特", {16, 116}}, .ok_at = {20, 210}, .cancel_at = {120, 210},
                 .pack = PackStore::StorageCells});
    t.push_back({.window_class = "TForm17", .kind = kFuse, .caption = "保险丝", .client = {210, 141},
                 .at = Pos{434, 117}, .picture_slot = 25, .picture_at = {{64, 8}},
                 .rows = {{"最大电流：", {12, 52}, {84, 44}, {77, 23}, kAmpereWide, {156, 52}, Field::FuseMaxCurrent,
                           Rule::Positive, "保险丝的最大电流必须是正实数。"}},
                 .ok_at = {20, 112}, .cancel_at = {120, 112}});
    t.push_back({.window_class = "TForm15", .kind = kBell, .caption = "电铃", .client = {200, 192},
                 .at = Pos{442, 149}, .picture_slot = 24, .picture_at = {{76, 4}},
                 .rows = {{"电铃电阻：", {4, 96}, {76, 88}, kEditSize, kOhmWide, {140, 96}, Field::R, Rule::Positive,
                           "电铃的电阻必须是正实数。"},
                          {"起震电流：", {4, 128}, {76, 120}, kEditSize, kAmpereWide, {140, 128}, Field::BellRingingCurrent,
                           Rule::Positive, "电铃的起震电流必须是正实数。"}},
                 .ok_at = {12, 164}, .cancel_at = {112, 164}});
    // The second picture position starts just left of the colour swatch, which
    // SimpleDialog::build() puts at 94, 117.
    t.push_back({.window_class = "TForm21", .kind = kSignalLamp, .caption = "信号灯", .client = {196, 204},
                 .picture_slot = 23, .picture_at = {{76, 4}, {76, 116}},
                 .rows = {{"电阻值：", {20, 52}, {72, 44}, kTallEdit, "(欧姆)", {148, 52}, Field::R, Rule::Positive,
                           "信号灯的电阻必须是正实数。", true},
                          {"起亮电流：", {4, 88}, {72, 80}, kWideEdit, "(安培)", {148, 88}, Field::SignalLampLightingCurrent,
                           Rule::Positive, "信号灯的起亮电流必须是正实数。"}},
                 .fixed_text = FixedText{"发光颜色：", {4, 124}}, .extra = Extra::ColorSwatch, .ok_at = {12, 172},
                 .cancel_at = {112, 172}});
    // CoilR and PullIn are found only in the relay records, so these rows depend on the relay
    // branch of real_field().
    t.push_back({.window_class = "TForm22", .kind = kRelay, .caption = "电磁继电器", .client = {199, 193},
                 .picture_slot = 28, .picture_at = {{48, 4}},
                 .rows = {{"线圈电阻：", {4, 96}, {76, 88}, kEditSize, kOhmWide, {140, 96}, Field::CoilR, Rule::Positive,
                           "电磁线圈的电阻必须是正实数。"},
                          {"吸合电流：", {4, 128}, {76, 120}, kEditSize, kAmpereWide, {140, 128}, Field::PullIn,
                           Rule::Positive, "吸合电流必须是正实数。"}},
                 .ok_at = {12, 164}, .cancel_at = {112, 164}});
    // There are no rows, so check_entries() passes and store_entries() changes nothing. The
    // sensitivity travels through the drop-down list in SimpleDialog instead.
    t.push_back({.window_class = "TForm13", .kind = kGalvanometer, .caption = "灵敏电流计", .client = {197, 185},
                 .picture_slot = 13, .picture_at = {{40, 4}}, .fixed_text = FixedText{"灵敏度：", {16, 120}},
                 .extra = Extra::Galvanometer, .ok_at = {12, 156}, .cancel_at = {112, 156}});
    return t;
}

// Circuit or const Circuit: the field a row edits, nullptr when the record has none.
template <class C>
auto real_field(C& c, int kind, int index, Field f) -> decltype(&c.two_obj[0].r) {
    // For a relay the index counts in dcjdq, not in two_obj, so this test must come before two_obj
    // is indexed.
    if (kind == kRelay) {
        auto& relay = c.dcjdq[index];
        if (f == Field::CoilR) return &relay.coil_r;
        if (f == Field::PullIn) return &relay.pull_in_current;
        return nullptr;
    }
    auto& e = c.two_obj[index];
    // The named accessors return references into the record, so the addresses taken here point at
    // the stored numbers themselves and can be written through when the circuit is not const.
    switch (f) {
        case Field::R: return &e.r;
        case Field::Emf: return &e.emf;
        case Field::PackCellCount: return &pack_cell_count(e);
        case Field::PackCellResistance: return &pack_cell_resistance(e);
        case Field::FuseMaxCurrent: return &fuse_max_current(e);
        case Field::BellRingingCurrent: return &bell_ringing_current(e);
        case Field::SignalLampLightingCurrent: return &signal_lamp_lighting_current(e);
        // Name is text and is handled by the callers; CoilR and PullIn don't exist on a
        // two-terminal record.
        default: return nullptr;
    }
}

}  // namespace

std::span<const SimpleDialogDescriptor> simple_dialogs() {
    // Built on the first call and not changed afterwards, so pointers and references to its
    // descriptors stay valid while dialogs hold them.
    static const std::vector<SimpleDialogDescriptor> table = build_table();
    return table;
}

const SimpleDialogDescriptor* simple_dialog_for_kind(int kind) {
    for (const SimpleDialogDescriptor& d : simple_dialogs())
        if (d.kind == kind) return &d;
    return nullptr;
}

std::vector<std::string> opening_entries(const SimpleDialogDescriptor& d, const Circuit& c, int index) {
    std::vector<std::string> texts;
    for (const RowDescriptor& row : d.rows) {
        if (row.field == Field::Name) {
            // Names are kept in GBK in the record and shown as UTF-8; store_entries() converts
            // them back.
            texts.push_back(gbk_to_utf8(c.two_obj[index].name));
            continue;
        }
        const double* value = real_field(c, d.kind, index, row.field);
        // A field the record lacks still yields an empty text, which keeps the texts in step with
        // the rows.
        texts.push_back(value ? format_real15(*value) : std::string());
    }
    return texts;
}

std::optional<EntryRefusal> check_entries(const SimpleDialogDescriptor& d, std::span<const std::string> texts) {
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        const RowDescriptor& row = d.rows[i];
        // A missing text counts as an empty one, so a short list can't cause a read past its end.
        const std::string& text = i < texts.size() ? texts[i] : std::string();
        bool ok = true;
        switch (row.rule) {
            case Rule::Text: break;
            case Rule::AnyReal: ok = read_real_entry(text).has_value(); break;
            case Rule::Positive: {
                const auto v = read_real_entry(text);
                // An unreadable text leaves v empty and fails before it is dereferenced. Zero
                // fails here but passes under NonNegative, so "0" is refused for a resistor and
                // accepted for a battery's internal resistance.
                ok = v && *v > 0;
                break;
            }
            case Rule::NonNegative: {
                const auto v = read_real_entry(text);
                ok = v && *v >= 0;
                break;
            }
            case Rule::PositiveWhole: {
                const auto v = read_whole_entry(text);
                ok = v && *v > 0;
                break;
            }
        }
        // Returning at once means that the user hears about one box at a time, the topmost bad
        // one.
        if (!ok) return EntryRefusal{static_cast<int>(i), row.message, row.rule == Rule::AnyReal};
    }
    return std::nullopt;
}

void store_entries(const SimpleDialogDescriptor& d, std::span<const std::string> texts, Circuit& c, int index) {
    for (std::size_t i = 0; i < d.rows.size() && i < texts.size(); ++i) {
        const RowDescriptor& row = d.rows[i];
        if (row.field == Field::Name) {
            c.two_obj[index].name = utf8_to_gbk(texts[i]);
            continue;
        }
        double* target = real_field(c, d.kind, index, row.field);
        if (!target) continue;
        // Dereferenced without a test: an entry that can't be read would be undefined behaviour,
        // which is why the check must come first. The whole number is stored as a double.
        if (row.rule == Rule::PositiveWhole) *target = *read_whole_entry(texts[i]);
        else *target = *read_real_entry(texts[i]);
    }
    if (d.pack == PackStore::None) return;
    TwoObjRecord& pack = c.two_obj[index];
    // Runs after the loop because it needs the count and cell resistance just stored. The cells
    // add up in series: 4 dry cells of 0.5 ohm give r = 4 * 0.5 = 2 and emf = 4 * 1.5 = 6.
    const double cell_emf = d.pack == PackStore::DryCells ? 1.5 : 2.0;
    pack.r = pack_cell_count(pack) * pack_cell_resistance(pack);
    pack.emf = pack_cell_count(pack) * cell_emf;
}

const char* galvanometer_item_text(int item) {
    static const char* const items[kGalvanometerItems] = {"×0.01", "×0.1", "×1", "×10", "×100", "×1000"};
    // Any index outside 0 to 5 gives an empty text.
    return item >= 0 && item < kGalvanometerItems ? items[item] : "";
}

int galvanometer_item_for(double sensitivity) {
    // Item k stands for 10^(k-2), so 10 is found at k = 3. The tolerance absorbs rounding in the
    // stored value and is far below the smallest gap between items, 0.09, so at most one can
    // match.
    for (int k = 0; k < kGalvanometerItems; ++k)
        if (std::fabs(sensitivity - std::pow(10.0, k - 2)) < 1e-6) return k;
    return -1;
}

// The inverse of galvanometer_item_for(): item 3 gives 10^4 * 0.001 = 10.
double galvanometer_value(int item) { return std::pow(10.0, item + 1) * 0.001; }

}  // namespace ampelora
