#include "editing/hit_tests.h"

#include <cmath>

#include "model/kinds.h"
#include "model/terminals.h"

namespace ampelora {

namespace {

// Half sizes of the multi-terminal elements' boxes.
constexpr Offset kSpdtBox{53, 34};
constexpr Offset kRelayBox{43, 29};
constexpr Offset kRheostatGrabBox{67, 22};
constexpr Offset kRheostatMenuBox{65, 25};
constexpr Offset kMeterBox{60, 54};

template <class Table, class Visit>
void each_in_use(const Table& table, Visit visit) {
    for (int i = 0, n = first_free(table); i < n; ++i) visit(i, table[i]);
}

}  // namespace

std::vector<ElementHit> elements_in_grab_order(const Circuit& c, BoxUse use) {
    std::vector<ElementHit> out;
    each_in_use(c.two_obj, [&](int i, const TwoObjRecord& t) {
        out.push_back({t.kind, i, {t.x, t.y}, t.half_size[t.geometry_slot()]});
    });
    each_in_use(c.ddszkg, [&](int i, const DdszkgRecord& s) { out.push_back({kSpdtSwitch, i, {s.x, s.y}, kSpdtBox}); });
    each_in_use(c.dcjdq, [&](int i, const DcjdqRecord& d) { out.push_back({kRelay, i, {d.x, d.y}, kRelayBox}); });
    const Offset rheostat = use == BoxUse::Grab ? kRheostatGrabBox : kRheostatMenuBox;
    each_in_use(c.hdbzq, [&](int i, const HdbzqRecord& h) { out.push_back({kRheostat, i, {h.x, h.y}, rheostat}); });
    each_in_use(c.vbiao, [&](int i, const MeterRecord& m) { out.push_back({kVoltmeter, i, {m.x, m.y}, kMeterBox}); });
    each_in_use(c.abiao, [&](int i, const MeterRecord& m) { out.push_back({kAmmeter, i, {m.x, m.y}, kMeterBox}); });
    return out;
}

bool inside_box(const ElementHit& e, int x, int y) {
    return e.centre.x - e.half.dx < x && x < e.centre.x + e.half.dx && e.centre.y - e.half.dy < y &&
           y < e.centre.y + e.half.dy;
}

std::optional<ElementHit> element_at(const Circuit& c, int x, int y, BoxUse use) {
    for (const ElementHit& e : elements_in_grab_order(c, use))
        if (inside_box(e, x, y)) return e;
    return std::nullopt;
}

std::optional<ElementHit> element_box(const Circuit& c, int kind, int index) {
    if (!find_kind(kind)) return std::nullopt;
    for (const ElementHit& e : elements_in_grab_order(c, BoxUse::Grab)) {
        if (e.index == index && find_kind(e.kind)->table == find_kind(kind)->table) return e;
    }
    return std::nullopt;
}

CentreRef element_centre(Circuit& c, int kind, int index) {
    const KindInfo* k = find_kind(kind);
    if (!k || index < 0) return {};
    const auto at = [index](auto& table) -> CentreRef {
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
    const double length = std::trunc(std::hypot(double(b.x - a.x), double(b.y - a.y)));
    const double d1 = std::hypot(double(p.x - a.x), double(p.y - a.y));
    const double d2 = std::hypot(double(p.x - b.x), double(p.y - b.y));
    return std::fabs(d1 + d2 - length) <= 1.0;
}

WireSegments wire_segments(const Circuit& c, int wire) {
    WireSegments out;
    const DianxianRecord& w = c.dianxian[wire];
    const Point a = wire_end_position(c, wire, 1).value_or(Point{});
    const Point b = wire_end_position(c, wire, 2).value_or(Point{});
    const int n = w.point_count;
    if (n <= 0) {
        out.segments.push_back({a, b});
        out.between_from = 1;
        return out;
    }
    const int last = std::min(n, 100) - 1;
    out.segments.push_back({a, w.points[0]});
    out.segments.push_back({b, w.points[last]});
    out.between_from = out.segments.size();
    for (int k = 0; k < n - 1 && k < 99; ++k) out.segments.push_back({w.points[k], w.points[k + 1]});
    return out;
}

std::optional<int> slider_at(const Circuit& c, int x, int y) {
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        const int s = h.x + static_cast<int>(std::trunc(60.0 * h.slider));
        if (s - 38 < x && x < s - 25 && h.y - 18 < y && y < h.y - 9) return i;
    }
    return std::nullopt;
}

double slider_value(int rheostat_x, int mouse_x) {
    double v = std::trunc(100.0 * (mouse_x - rheostat_x + 31) / 60.0) * 0.01;
    if (!(v >= 0)) v = 0;
    if (v > 1) v = 1;
    return v;
}

}  // namespace ampelora
