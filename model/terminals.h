#pragma once
// Terminals a user wire can join, in the fixed scan order: two_obj, ddszkg,
// dcjdq, hdbzq, vbiao, abiao, each record in table order, its terminals in
// their listed order. Hit tests and wire ends both take the first match.
#include <array>
#include <optional>
#include <type_traits>

#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/tables.h"

namespace ampelora {

struct Terminal {
    int id = 0;
    Point position;
};

// A record's terminals in their listed order, where its offsets put them.
inline std::array<Terminal, 2> terminals_of(const TwoObjRecord& t) {
    const int slot = t.geometry_slot();
    return {{{t.term1_id, offset_point(t.x, t.y, t.term1_off[slot].dx, t.term1_off[slot].dy)},
             {t.term2_id, offset_point(t.x, t.y, t.term2_off[slot].dx, t.term2_off[slot].dy)}}};
}

// The bar ends (segments 0 and 1), then the coil ends (segments 2 and 3).
inline std::array<Terminal, 4> terminals_of(const HdbzqRecord& h) {
    const auto end = [&](int k, int id) { return Terminal{id, offset_point(h.x, h.y, h.seg[k].dx, h.seg[k].dy)}; };
    return {{end(0, h.seg[0].end_a_id), end(1, h.seg[1].end_b_id), end(2, h.seg[2].end_a_id),
             end(3, h.seg[3].end_b_id)}};
}

// "-", the tap ("3" on both meters) and the end.
inline std::array<Terminal, 3> terminals_of(const MeterRecord& m) {
    const auto at = [&](int id, Offset o) { return Terminal{id, offset_point(m.x, m.y, o.dx, o.dy)}; };
    return {{at(m.neg_id, m.neg_off), at(m.tap_id, m.tap_off), at(m.end_id, m.end_off)}};
}

inline std::array<Terminal, 3> terminals_of(const DdszkgRecord& s) {
    const auto at = [&](int id, Offset o) { return Terminal{id, offset_point(s.x, s.y, o.dx, o.dy)}; };
    return {{at(s.throw1_id, s.throw1_off), at(s.pole_id, s.pole_off), at(s.throw2_id, s.throw2_off)}};
}

inline std::array<Terminal, 4> terminals_of(const DcjdqRecord& d) {
    const auto at = [&](int id, Offset o) { return Terminal{id, offset_point(d.x, d.y, o.dx, o.dy)}; };
    return {{at(d.coil1_id, d.coil1_off), at(d.coil2_id, d.coil2_off), at(d.contact1_id, d.contact1_off),
             at(d.contact2_id, d.contact2_off)}};
}

// Calls visit(Terminal) for every terminal in scan order until it returns true.
template <class Visit>
bool for_each_terminal(const Circuit& c, Visit visit) {
    const auto scan = [&](const auto& table) {
        for (int i = 0, n = first_free(table); i < n; ++i) {
            // A record of a kind the table does not hold carries no terminals.
            if constexpr (std::is_same_v<std::decay_t<decltype(table[i])>, TwoObjRecord>)
                if (!is_two_terminal_kind(table[i].kind)) continue;
            for (const Terminal& t : terminals_of(table[i]))
                if (visit(t)) return true;
        }
        return false;
    };
    return scan(c.two_obj) || scan(c.ddszkg) || scan(c.dcjdq) || scan(c.hdbzq) || scan(c.vbiao) || scan(c.abiao);
}

inline constexpr int kTerminalReach = 6;

// The first terminal whose 11 x 11 square (strict bounds) holds (x, y).
std::optional<Terminal> terminal_at(const Circuit& c, int x, int y);

// Position of the first terminal that carries `id`.
std::optional<Point> terminal_position(const Circuit& c, int id);

// Position of the terminal bound to end 1 (end_a_id) or end 2 (end_b_id).
std::optional<Point> wire_end_position(const Circuit& c, int wire, int end);

}  // namespace ampelora
