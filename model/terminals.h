#pragma once
// Terminals a user wire can join, in the fixed scan order: two_obj, ddszkg,
// dcjdq, hdbzq, vbiao, abiao, each record in table order, its terminals in
// their listed order. Hit tests and wire ends both take the first match.
#include <optional>
#include <vector>

#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/tables.h"

namespace ampelora {

struct Terminal {
    int id = 0;
    Point position;
};

// Calls visit(Terminal) for every terminal in scan order until it returns true.
template <class Visit>
bool for_each_terminal(const Circuit& c, Visit visit) {
    const auto at = [](int x, int y, Offset o) { return offset_point(x, y, o.dx, o.dy); };
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        // A record of a kind the table does not hold carries no terminals.
        if (!is_two_terminal_kind(t.kind)) continue;
        const int slot = t.geometry_slot();
        if (visit(Terminal{t.term1_id, at(t.x, t.y, t.term1_off[slot])})) return true;
        if (visit(Terminal{t.term2_id, at(t.x, t.y, t.term2_off[slot])})) return true;
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& s = c.ddszkg[i];
        if (visit(Terminal{s.throw1_id, at(s.x, s.y, s.throw1_off)})) return true;
        if (visit(Terminal{s.pole_id, at(s.x, s.y, s.pole_off)})) return true;
        if (visit(Terminal{s.throw2_id, at(s.x, s.y, s.throw2_off)})) return true;
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        const DcjdqRecord& d = c.dcjdq[i];
        if (visit(Terminal{d.coil1_id, at(d.x, d.y, d.coil1_off)})) return true;
        if (visit(Terminal{d.coil2_id, at(d.x, d.y, d.coil2_off)})) return true;
        if (visit(Terminal{d.contact1_id, at(d.x, d.y, d.contact1_off)})) return true;
        if (visit(Terminal{d.contact2_id, at(d.x, d.y, d.contact2_off)})) return true;
    }
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        const int ids[4] = {h.seg[0].end_a_id, h.seg[1].end_b_id, h.seg[2].end_a_id, h.seg[3].end_b_id};
        for (int k = 0; k < 4; ++k)
            if (visit(Terminal{ids[k], offset_point(h.x, h.y, h.seg[k].dx, h.seg[k].dy)})) return true;
    }
    for (const auto* table : {&c.vbiao, &c.abiao}) {
        for (int i = 0, n = first_free(*table); i < n; ++i) {
            const MeterRecord& m = (*table)[i];
            if (visit(Terminal{m.neg_id, at(m.x, m.y, m.neg_off)})) return true;
            if (visit(Terminal{m.tap_id, at(m.x, m.y, m.tap_off)})) return true;
            if (visit(Terminal{m.end_id, at(m.x, m.y, m.end_off)})) return true;
        }
    }
    return false;
}

inline constexpr int kTerminalReach = 6;

// The first terminal whose 11 x 11 square (strict bounds) holds (x, y).
std::optional<Terminal> terminal_at(const Circuit& c, int x, int y);

// Position of the first terminal that carries `id`.
std::optional<Point> terminal_position(const Circuit& c, int id);

// Position of the terminal bound to end 1 (end_a_id) or end 2 (end_b_id).
std::optional<Point> wire_end_position(const Circuit& c, int wire, int end);

}  // namespace ampelora
