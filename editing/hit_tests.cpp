/*
 * Answers what lies under a canvas point and whether a kind and index still name something in the
 * circuit. Element boxes are rebuilt from the tables on each call in one fixed order, and both the
 * search by point and the search by index take the first match in it. Wires are broken into
 * straight segments, and a point is tested against a segment by its distances to the two ends. Two
 * further functions translate between a rheostat's slider fraction and pixels. Nothing is cached,
 * so an index or pointer obtained here holds only until its table is changed or compacted.
 */
#include "editing/hit_tests.h"

#include <cmath>

#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/terminals.h"

namespace ampelora {

namespace {

// Half sizes of the multi-terminal elements' boxes.
constexpr Offset kSpdtBox{53, 34};
constexpr Offset kRelayBox{43, 29};
// The two boxes differ both ways: 66 pixels beside the centre grabs but opens no menu, 23 below it
// opens the menu but does not grab.
constexpr Offset kRheostatGrabBox{67, 22};
constexpr Offset kRheostatMenuBox{65, 25};
constexpr Offset kMeterBox{60, 54};

// Relies on the used rows lying together from index 0, which compacting after a removal keeps
// true.
template <class Table, class Visit>
void each_in_use(const Table& table, Visit visit) {
    for (int i = 0, n = first_free(table); i < n; ++i) visit(i, table[i]);
}

// Centre and half sizes clipped, so box corners and grab offsets stay in int.
ElementHit hit(int kind, int index, int x, int y, Offset half) {
    return {kind, index, clip_point({x, y}), {clip_coordinate(half.dx), clip_coordinate(half.dy)}};
}

}  // namespace

std::vector<ElementHit> elements_in_grab_order(const Circuit& c, BoxUse use) {
    std::vector<ElementHit> out;
    each_in_use(c.two_obj, [&](int i, const TwoObjRecord& t) {
        // The size comes from the record's current geometry slot, unlike the fixed boxes of the
        // other tables. A row of any other kind gets no box and cannot be hit.
        if (is_two_terminal_kind(t.kind)) out.push_back(hit(t.kind, i, t.x, t.y, t.half_size[t.geometry_slot()]));
    });
    each_in_use(c.ddszkg, [&](int i, const DdszkgRecord& s) { out.push_back(hit(kSpdtSwitch, i, s.x, s.y, kSpdtBox)); });
    each_in_use(c.dcjdq, [&](int i, const DcjdqRecord& d) { out.push_back(hit(kRelay, i, d.x, d.y, kRelayBox)); });
    const Offset rheostat = use == BoxUse::Grab ? kRheostatGrabBox : kRheostatMenuBox;
    each_in_use(c.hdbzq, [&](int i, const HdbzqRecord& h) { out.push_back(hit(kRheostat, i, h.x, h.y, rheostat)); });
    each_in_use(c.vbiao, [&](int i, const MeterRecord& m) { out.push_back(hit(kVoltmeter, i, m.x, m.y, kMeterBox)); });
    each_in_use(c.abiao, [&](int i, const MeterRecord& m) { out.push_back(hit(kAmmeter, i, m.x, m.y, kMeterBox)); });
    return out;
}

bool inside_box(const ElementHit& e, int x, int y) {
    // The borders themselves are outside: centre 100 with half size 60 takes x from 41 to 159.
    return e.centre.x - e.half.dx < x && x < e.centre.x + e.half.dx && e.centre.y - e.half.dy < y &&
           y < e.centre.y + e.half.dy;
}

std::optional<ElementHit> element_at(const Circuit& c, int x, int y, BoxUse use) {
    for (const ElementHit& e : elements_in_grab_order(c, use))
        if (inside_box(e, x, y)) return e;
    return std::nullopt;
}

std::optional<ElementHit> element_box(const Circuit& c, int kind, int index) {
    const KindInfo* wanted = find_kind(kind);
    if (!wanted) return std::nullopt;
    for (const ElementHit& e : elements_in_grab_order(c, BoxUse::Grab)) {
        // An index is unique only within its table, so tables are compared, not kinds; the hit
        // returned carries the row's own kind.
        if (e.index == index && find_kind(e.kind)->table == wanted->table) return e;
    }
    return std::nullopt;
}

bool element_in_use(const Circuit& c, int kind, int index) {
    const KindInfo* k = find_kind(kind);
    if (!k || index < 0) return false;
    switch (k->table) {
        // This table mixes kinds, so the row must also hold the one asked for; the index test
        // before it guards the read.
        case TableId::TwoObj: return index < first_free(c.two_obj) && c.two_obj[index].kind == kind;
        case TableId::Hdbzq: return index < first_free(c.hdbzq);
        case TableId::Vbiao: return index < first_free(c.vbiao);
        case TableId::Abiao: return index < first_free(c.abiao);
        case TableId::Ddszkg: return index < first_free(c.ddszkg);
        case TableId::Dcjdq: return index < first_free(c.dcjdq);
    }
    return false;
}

bool user_wire_in_use(const Circuit& c, int wire) {
    // A row below first_free is still refused when its state is anything but kWireUser.
    return wire >= 0 && wire < first_free(c.dianxian) && c.dianxian[wire].state == kWireUser;
}

CentreRef element_centre(Circuit& c, int kind, int index) {
    const KindInfo* k = find_kind(kind);
    if (!k || index < 0) return {};
    const auto at = [index](auto& table) -> CentreRef {
        // The bound is the table's size, not its used part, so a free row gives pointers too;
        // callers test element_in_use first when that matters.
        if (index >= static_cast<int>(table.size())) return {};
        return {&table[index].x, &table[index].y};
    };
    switch (k->table) {
        case TableId::TwoObj: return at(c.two_obj);
        case TableId::Hdbzq: return at(c.hdbzq);
        case TableId::Vbiao: return at(c.vbiao);
        case TableId::Abiao: return at(c.abiao);
        case TableId::Ddszkg: return at(c.ddszkg);
        case TableId::Dcjdq: return at(c.dcjdq);
    }
    return {};
}

bool segment_hit(Point p, Point a, Point b) {
    // The distances to both ends add up to the length only on the segment itself. The slack of 1
    // makes a zone widest in the middle: about 7 pixels for a length of 100, and wider for longer
    // segments.
    const double length = std::trunc(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
    const double d1 = std::hypot(double(p.x) - a.x, double(p.y) - a.y);
    const double d2 = std::hypot(double(p.x) - b.x, double(p.y) - b.y);
    return std::fabs(d1 + d2 - length) <= 1.0;
}

// As the drawing does, a segment whose end no terminal carries is left out.
WireSegments wire_segments(const Circuit& c, int wire) {
    WireSegments out;
    const DianxianRecord& w = c.dianxian[wire];
    const std::optional<Point> a = wire_end_position(c, wire, 1);
    const std::optional<Point> b = wire_end_position(c, wire, 2);
    const int n = std::min(w.point_count, 100);
    const auto bend = [&](int k) { return clip_point(w.points[k]); };
    // A wire without bends is one segment and needs both ends.
    if (n <= 0) {
        if (a && b) out.segments.push_back({*a, *b});
        out.between_from = out.segments.size();
        return out;
    }
    if (a) out.segments.push_back({*a, bend(0)});
    if (b) out.segments.push_back({*b, bend(n - 1)});
    // Marks where bend-to-bend segments begin. Three bends with both ends found give 2 here, then
    // segments 2 and 3 follow.
    out.between_from = out.segments.size();
    for (int k = 0; k < n - 1; ++k) out.segments.push_back({bend(k), bend(k + 1)});
    return out;
}

std::optional<int> slider_at(const Circuit& c, int x, int y) {
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        // A slider at 0.5 on a rheostat at x 200 gives s = 230, so the handle takes x from 193 to
        // 204, and y from 17 to 10 above the centre.
        const int s = h.x + static_cast<int>(std::trunc(60.0 * h.slider));
        if (s - 38 < x && x < s - 25 && h.y - 18 < y && y < h.y - 9) return i;
    }
    return std::nullopt;
}

double slider_value(int rheostat_x, int mouse_x) {
    // The inverse of the handle position in slider_at: the 31 puts the middle of the handle under
    // the mouse. Rheostat 200 and mouse 199 give 30 / 60, so 0.5, cut to whole hundredths. A mouse
    // beyond either end is held at 0 or 1.
    double v = std::trunc(100.0 * (mouse_x - rheostat_x + 31) / 60.0) * 0.01;
    if (!(v >= 0)) v = 0;
    if (v > 1) v = 1;
    return v;
}

}  // namespace ampelora
