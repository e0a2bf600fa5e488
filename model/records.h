#pragma once
// The records of the seven circuit tables. Field order follows the file layout
// and the table descriptions; names are GBK bytes, kept exactly as read.
#include <array>
#include <string>

namespace ampelora {

struct Offset {
    int dx = 0;
    int dy = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// Two-terminal element: every kind but the rheostat, the pointer meters, the
// SPDT switch and the relay (is_two_terminal_kind).
struct TwoObjRecord {
    std::string name;
    int kind = 0;
    int variant = 0;  // 0 = free; 1..8 = in use and the geometry entry that applies
    int show_label = 0;
    int open = 0;
    int x = 0;
    int y = 0;
    int term1_id = 0;
    int term2_id = 0;
    int current_id = 0;
    std::array<Offset, 8> term1_off{};
    std::array<Offset, 8> term2_off{};
    std::array<Offset, 8> half_size{};  // dx = hx, dy = hy
    double r = 0;
    double emf = 0;
    double param1 = 0;  // param1..param4: what each kind keeps there is model/parameters.h
    double param2 = 0;
    double param3 = 0;
    double param4 = 0;
    double param5 = 0;
    double v_term1 = 0;
    double v_term2 = 0;
    double current = 0;

    bool in_use() const { return variant != 0; }
    // The geometry entry named by `variant`, kept inside the arrays for the
    // values only a damaged file can hold (8, negative, larger).
    int geometry_slot() const { return variant < 0 ? 0 : (variant > 7 ? 7 : variant); }
};

// One segment of a rheostat: bar1, bar2, coil1, coil2.
struct Segment {
    int end_a_id = 0;
    int dx = 0;
    int dy = 0;
    int end_b_id = 0;
};

struct SegmentPotentials {
    double v_a = 0;
    double v_b = 0;
};

// Sliding rheostat (kind 12).
struct HdbzqRecord {
    std::string name;
    int x = 0;
    int y = 0;
    int used = 0;
    int reserved = 0;
    double r_total = 0;
    double reserved_d = 0;
    double slider = 0;
    double r_bar1 = 0;
    double r_bar2 = 0;
    double r_coil1 = 0;
    double r_coil2 = 0;
    std::array<int, 4> seg_current_id{};
    std::array<Segment, 4> seg{};
    std::array<SegmentPotentials, 4> seg_v{};

    bool in_use() const { return used != 0; }
};

enum WireState { kWireFree = 0, kWireUser = 1, kWireInternal = 2, kWireTemporary = 3 };

struct DianxianRecord {
    std::string name;
    int color = 0;
    int end_a_id = 0;
    int end_b_id = 0;
    std::array<Point, 100> points{};
    int point_count = 0;
    int state = 0;
    int current_id = 0;
    int unknown = 0;
    double current = 0;

    bool in_use() const { return state != 0; }
};

// Pointer voltmeter 0-3-15 V (kind 41) and pointer ammeter 0-0.6-3 A (kind 51).
struct MeterRecord {
    std::string name;
    int x = 0;
    int y = 0;
    double r1 = 0;
    double r2 = 0;
    int used = 0;
    int reserved = 0;
    int neg_id = 0;
    Offset neg_off;
    int inner_id = 0;
    int tap_id = 0;
    Offset tap_off;
    int end_id = 0;
    Offset end_off;
    double v_neg = 0;
    double v_inner = 0;
    double v_tap = 0;
    double v_end = 0;
    int current1_id = 0;
    int current2_id = 0;

    bool in_use() const { return used != 0; }
};
using VbiaoRecord = MeterRecord;
using AbiaoRecord = MeterRecord;

// Single-pole double-throw switch (kind 71).
struct DdszkgRecord {
    std::string name;
    int x = 0;
    int y = 0;
    int used = 0;
    int reserved = 0;
    int position = 0;
    int throw1_id = 0;
    Offset throw1_off;
    int pole_id = 0;
    Offset pole_off;
    int current1_id = 0;
    int pole2_id = 0;
    int throw2_id = 0;
    Offset throw2_off;
    int current2_id = 0;
    double v_throw1 = 0;
    double v_pole = 0;
    double v_pole2 = 0;
    double v_throw2 = 0;

    bool in_use() const { return used != 0; }
};

// Electromagnetic relay (kind 81).
struct DcjdqRecord {
    std::string name;
    int x = 0;
    int y = 0;
    int used = 0;
    int reserved = 0;
    int pulled_in = 0;
    double coil_r = 0;
    double pull_in_current = 0;
    int coil1_id = 0;
    Offset coil1_off;
    int coil2_id = 0;
    Offset coil2_off;
    int coil_current_id = 0;
    int contact1_id = 0;
    Offset contact1_off;
    int contact2_id = 0;
    Offset contact2_off;
    int contact_current_id = 0;
    double v_coil1 = 0;
    double v_coil2 = 0;
    double v_contact1 = 0;
    double v_contact2 = 0;
    double coil_current = 0;

    bool in_use() const { return used != 0; }
};

}  // namespace ampelora
