/*
 * Checks a circuit's drawing for tidiness and returns one text per breach, in the order found.
 * Elements are first reduced to rectangles in canvas pixels, each with a name and its terminal
 * points, and user wires to straight segments running from terminal to terminal. Rectangles are
 * tested against the canvas, the grid and one another; each segment is then tested alone and
 * against the rectangles, and at last the segments are tested in pairs. The circuit is only read.
 * A wire with an end on no terminal is reported and takes no part in the later tests.
 */
#include "layout_check.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/terminals.h"

namespace ampelora {

namespace {

// Edges in canvas pixels, with y growing downwards. A resistor's label is a Box with no terminals,
// which exempts it from the grid rule and lets no wire run over it.
struct Box {
    int x1, y1, x2, y2;
    std::string who;
    std::vector<Point> terminals;
};

// Runs from p to q in the direction from wire end 1 to end 2. A wire without bends is one segment
// with both first and last set.
struct Segment2 {
    Point p, q;
    int wire;
    int index;  // within the wire
    bool first, last;
};

std::string at(Point p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

Box frame(int x, int y, int hx, int hy, std::string who) { return Box{x - hx, y - hy, x + hx, y + hy, std::move(who), {}}; }

// The resistor label is text in a 13 pixel Arial: about 7 pixels for an
// ASCII character and 13 for a Chinese one.
int label_width(const std::string& utf8) {
    int w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Unsigned, because a plain char may be signed and a Chinese byte would then be negative
        // and pass for ASCII.
        const unsigned char c = utf8[i];
        // The lead byte tells how many bytes the character has, so the loop steps over the rest.
        // "R1" gives 14 pixels; the two three-byte characters of "欧姆" give 26.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += len == 1 ? 7 : 13;
        i += len;
    }
    return w;
}

// Declared ahead because boxes() measures the label before the function is defined.
std::string resistor_label(const TwoObjRecord& t);

std::vector<Box> boxes(const Circuit& c) {
    std::vector<Box> out;
    const auto posts = [](Box& b, const auto& terminals) {
        for (const Terminal& t : terminals) b.terminals.push_back(t.position);
    };
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        // The half sizes depend on the slot, so the frame must use the slot that geometry_slot()
        // names for this record.
        const int s = t.geometry_slot();
        Box b = frame(t.x, t.y, t.half_size[s].dx, t.half_size[s].dy, gbk_to_utf8(t.name));
        posts(b, terminals_of(t));
        out.push_back(b);
        // The label starts 15 above the frame and is 14 high, so it ends one pixel short of its
        // own element. With a frame top at 280 it covers 265 to 279 and does not count as an
        // overlap.
        if (t.kind == kResistor && t.show_label == 1) {
            const int lx = t.x - t.half_size[s].dx + 10;
            const int ly = t.y - t.half_size[s].dy - 15;
            out.push_back(Box{lx, ly, lx + label_width(resistor_label(t)), ly + 14, b.who + " label", {}});
        }
    }
    // These records get a fixed half size here; only the two_obj records bring their own.
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        Box b = frame(h.x, h.y, 67, 22, gbk_to_utf8(h.name));
        posts(b, terminals_of(h));
        out.push_back(b);
    }
    // Both meter tables hold the same record type, so one loop over their addresses serves both.
    for (const auto* table : {&c.vbiao, &c.abiao}) {
        for (int i = 0, n = first_free(*table); i < n; ++i) {
            const MeterRecord& m = (*table)[i];
            Box b = frame(m.x, m.y, 60, 54, gbk_to_utf8(m.name));
            posts(b, terminals_of(m));
            out.push_back(b);
        }
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& s = c.ddszkg[i];
        Box b = frame(s.x, s.y, 53, 34, gbk_to_utf8(s.name));
        posts(b, terminals_of(s));
        out.push_back(b);
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        const DcjdqRecord& d = c.dcjdq[i];
        Box b = frame(d.x, d.y, 43, 29, gbk_to_utf8(d.name));
        posts(b, terminals_of(d));
        out.push_back(b);
    }
    return out;
}

std::string resistor_label(const TwoObjRecord& t) {
    // The stream drops trailing zeros, which keeps the measured width true to the text: 4.5 stays
    // "4.5", where std::to_string would give "4.500000".
    std::ostringstream r;
    r << t.r;
    return gbk_to_utf8(t.name) + "  " + r.str() + "欧姆";
}

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Length of the part of segment pq strictly inside the box (0 when none).
int inside_length(Point p, Point q, const Box& b) {
    // Running along an edge counts as outside. For a box from x 100 to 200 and y 50 to 90, a
    // segment at y 60 from x 80 to 130 has 30 pixels inside; at y 50 it has none.
    if (p.y == q.y) {
        if (p.y <= b.y1 || p.y >= b.y2) return 0;
        const int lo = std::max(std::min(p.x, q.x), b.x1), hi = std::min(std::max(p.x, q.x), b.x2);
        return std::max(0, hi - lo);
    }
    if (p.x <= b.x1 || p.x >= b.x2) return 0;
    const int lo = std::max(std::min(p.y, q.y), b.y1), hi = std::min(std::max(p.y, q.y), b.y2);
    return std::max(0, hi - lo);
}

bool strictly_inside(Point p, const Box& b) { return p.x > b.x1 && p.x < b.x2 && p.y > b.y1 && p.y < b.y2; }

// The point must match a terminal to the pixel; being near is not enough.
bool is_terminal_of(Point p, const Box& b) {
    return std::any_of(b.terminals.begin(), b.terminals.end(), [&](Point t) { return same(t, p); });
}

// The point has meaning only when any is set. For an overlap longer than one point it is the left
// or upper end.
struct Overlap {
    bool any = false;
    bool single_point = false;
    Point point;
};

// Intersection of two axis-parallel closed segments.
Overlap intersect(const Segment2& a, const Segment2& b) {
    const int ax1 = std::min(a.p.x, a.q.x), ax2 = std::max(a.p.x, a.q.x);
    const int ay1 = std::min(a.p.y, a.q.y), ay2 = std::max(a.p.y, a.q.y);
    const int bx1 = std::min(b.p.x, b.q.x), bx2 = std::max(b.p.x, b.q.x);
    const int by1 = std::min(b.p.y, b.q.y), by2 = std::max(b.p.y, b.q.y);
    // Each segment is a rectangle without width or height, so the common part is found per axis.
    // (0,10)-(50,10) and (30,0)-(30,40) share the single point (30,10); (0,10)-(50,10) and
    // (40,10)-(90,10) share x 40 to 50.
    const int x1 = std::max(ax1, bx1), x2 = std::min(ax2, bx2);
    const int y1 = std::max(ay1, by1), y2 = std::min(ay2, by2);
    if (x1 > x2 || y1 > y2) return {};
    return Overlap{true, x1 == x2 && y1 == y2, Point{x1, y1}};
}

// Parallel segments of different wires running side by side too closely.
bool too_close(const Segment2& a, const Segment2& b) {
    const bool ah = a.p.y == a.q.y, bh = b.p.y == b.q.y;
    if (ah != bh) return false;
    if (ah) {
        const int gap = std::abs(a.p.y - b.p.y);
        const int lo = std::max(std::min(a.p.x, a.q.x), std::min(b.p.x, b.q.x));
        const int hi = std::min(std::max(a.p.x, a.q.x), std::max(b.p.x, b.q.x));
        // A gap of 0 is left to intersect(). A gap of 7 is too close and 8 is allowed, and the two
        // must run side by side for some length, not just end level.
        return gap > 0 && gap < kWireSpacing && hi > lo;
    }
    const int gap = std::abs(a.p.x - b.p.x);
    const int lo = std::max(std::min(a.p.y, a.q.y), std::min(b.p.y, b.q.y));
    const int hi = std::min(std::max(a.p.y, a.q.y), std::max(b.p.y, b.q.y));
    return gap > 0 && gap < kWireSpacing && hi > lo;
}

}  // namespace

std::vector<std::string> layout_faults(const Circuit& c) {
    std::vector<std::string> faults;
    const std::vector<Box> all = boxes(c);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Box& b = all[i];
        // The frame may touch the border. The lower limit is the smaller of the two heights, 640.
        if (b.x1 < 0 || b.y1 < 0 || b.x2 > kCanvasWidth || b.y2 > std::min(kCanvasHeight, kVisibleHeight))
            faults.push_back(b.who + " lies outside the canvas");
        if (!b.terminals.empty()) {
            // The frame is symmetric, so halving the sum of its edges gives back the element's
            // position exactly.
            const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
            const bool row = cy % kGrid == 0 || std::any_of(b.terminals.begin(), b.terminals.end(),
                                                            [](Point t) { return t.y % kGrid == 0; });
            if (cx % kGrid != 0 || !row) faults.push_back(b.who + " is off the grid");
        }
        // Starting at i + 1 reports each pair once. The strict comparisons let two pictures share
        // an edge.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const Box& o = all[j];
            if (b.x1 < o.x2 && o.x1 < b.x2 && b.y1 < o.y2 && o.y1 < b.y2)
                faults.push_back(b.who + " overlaps " + o.who);
        }
    }

    std::vector<Segment2> segments;
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) {
        const DianxianRecord& wire = c.dianxian[w];
        if (wire.state != kWireUser) continue;
        const auto a = wire_end_position(c, w, 1), z = wire_end_position(c, w, 2);
        if (!a || !z) {
            faults.push_back("wire " + std::to_string(w) + " has an end on no terminal");
            continue;
        }
        // The two ends are added around the stored bends, so a wire with 2 points has 4 corners
        // and 3 segments.
        std::vector<Point> pts{*a};
        for (int k = 0; k < wire.point_count; ++k) pts.push_back(wire.points[k]);
        pts.push_back(*z);
        const int count = static_cast<int>(pts.size()) - 1;
        for (int k = 0; k < count; ++k) {
            const Segment2 s{pts[k], pts[k + 1], w, k, k == 0, k == count - 1};
            const std::string name = "wire " + std::to_string(w) + " segment " + at(s.p) + "-" + at(s.q);
            if (same(s.p, s.q)) faults.push_back(name + " has no length");
            else if (s.p.x != s.q.x && s.p.y != s.q.y) faults.push_back(name + " is slanted");
            for (Point p : {s.p, s.q})
                if (p.x < 0 || p.y < 0 || p.x > kCanvasWidth || p.y > std::min(kCanvasHeight, kVisibleHeight))
                    faults.push_back(name + " leaves the canvas");
            for (const Box& b : all) {
                const int len = inside_length(s.p, s.q, b);
                if (len == 0) continue;
                // A wire may cover a picture only on the stretch that ends at that picture's
                // terminal, and its other end must lie outside, so no bend hides under the
                // picture. Up to 18 pixels pass; 19 count as crossing.
                const bool enters_p = s.first && is_terminal_of(s.p, b) && !strictly_inside(s.q, b);
                const bool enters_q = s.last && is_terminal_of(s.q, b) && !strictly_inside(s.p, b);
                if (!(enters_p || enters_q) || len > kTerminalApproach)
                    faults.push_back(name + " crosses " + b.who);
            }
            // A segment with faults of its own is still kept for the comparison in pairs.
            segments.push_back(s);
        }
    }

    // True only for an outer end of the wire, not for a bend.
    const auto wire_end = [&](const Segment2& s, Point p) {
        return (s.first && same(s.p, p)) || (s.last && same(s.q, p));
    };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const Segment2& a = segments[i];
            const Segment2& b = segments[j];
            // Neighbours in one wire share their bend, so one common point is expected here.
            // (0,0)-(50,0) followed by (50,0)-(20,0) shares more and is a fault; a comes first in
            // the list, so a.q is the bend.
            if (a.wire == b.wire && std::abs(a.index - b.index) == 1) {
                const Overlap o = intersect(a, b);
                if (o.any && !o.single_point)
                    faults.push_back("wire " + std::to_string(a.wire) + " doubles back at " + at(a.q));
                continue;
            }
            const Overlap o = intersect(a, b);
            const std::string pair = "wires " + std::to_string(a.wire) + " and " + std::to_string(b.wire);
            // Wires may meet only where both end, as at a shared terminal. Segments of one wire
            // that are not neighbours are held to this too, but not to the spacing rule.
            if (o.any && !(o.single_point && wire_end(a, o.point) && wire_end(b, o.point)))
                faults.push_back(pair + " meet at " + at(o.point));
            else if (a.wire != b.wire && too_close(a, b))
                faults.push_back(pair + " run too close together");
        }
    }
    return faults;
}

}  // namespace ampelora
