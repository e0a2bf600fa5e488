#pragma once
// The twelve simple parameter dialogs as data: one descriptor per window
// class, with its rows, rules, messages and layout. The widget side only
// builds what a descriptor says.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/tables.h"

namespace ampelora {

// The record field a row edits; the two-terminal ones as model/parameters.h names them.
enum class Field {
    Name,
    R,
    Emf,
    PackCellCount,
    PackCellResistance,
    FuseMaxCurrent,
    BellRingingCurrent,
    SignalLampLightingCurrent,
    CoilR,
    PullIn
};

enum class Rule {
    Text,         // any text, stored as typed
    Positive,     // real > 0
    NonNegative,  // real >= 0
    AnyReal,      // any real; a non-number resets the box to "0", focus stays
    PositiveWhole // whole number > 0
};

enum class PackStore { None, DryCells, StorageCells };

enum class Extra { None, ShowLabelCheck, Galvanometer, ColorSwatch };

struct Pos {
    int x = 0;
    int y = 0;
};

struct Extent {
    int w = 0;
    int h = 0;
};

inline constexpr Extent kEditSize{69, 23};

struct RowDescriptor {
    const char* label;
    Pos label_at;
    Pos edit_at;
    Extent edit_size;
    const char* unit;  // nullptr: none
    Pos unit_at;
    Field field;
    Rule rule;
    const char* message;
    bool sans_edit = false;  // the small sans-serif edit font
};

struct FixedText {
    const char* text;
    Pos at;
};

struct SimpleDialogDescriptor {
    const char* window_class;
    int kind;
    const char* caption;
    Extent client;
    bool resizable = false;
    std::optional<Pos> at = std::nullopt;  // nullopt: centred on the screen
    int picture_slot = 0;
    std::vector<Pos> picture_at = {};
    std::vector<RowDescriptor> rows = {};  // top to bottom, the order OK checks them
    std::optional<FixedText> fixed_text = std::nullopt;
    Extra extra = Extra::None;
    Pos ok_at = {};
    Pos cancel_at = {};
    PackStore pack = PackStore::None;
};

std::span<const SimpleDialogDescriptor> simple_dialogs();

// The descriptor of a kind's simple dialog, nullptr when it has none.
const SimpleDialogDescriptor* simple_dialog_for_kind(int kind);

// The texts the boxes show on opening, row by row (UTF-8).
std::vector<std::string> opening_entries(const SimpleDialogDescriptor& d, const Circuit& c, int index);

struct EntryRefusal {
    int row = -1;             // the box that failed
    std::string message;      // UTF-8
    bool reset_to_zero = false;  // the box becomes "0" and keeps no focus
};

// Checks the boxes top to bottom; the first failure, or nullopt when all pass.
std::optional<EntryRefusal> check_entries(const SimpleDialogDescriptor& d, std::span<const std::string> texts);

// Stores every row (and the derived pack values) into the record. Only call
// after check_entries passed.
void store_entries(const SimpleDialogDescriptor& d, std::span<const std::string> texts, Circuit& c, int index);

// Galvanometer list: item k is "×10^(k-2)"; -1 when no item matches.
inline constexpr int kGalvanometerItems = 6;
const char* galvanometer_item_text(int item);
int galvanometer_item_for(double sensitivity);
double galvanometer_value(int item);

}  // namespace ampelora
