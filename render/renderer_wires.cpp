// The last step of the redraw: every user wire over the pictures, its bend
// point dots, and the current arrows when they are switched on.
#include <algorithm>
#include <optional>
#include <vector>

#include "model/canvas_point.h"
#include "render/circuit_renderer.h"
#include "render/colors.h"
#include "render/pen_canvas.h"
#include "render/wire_geometry.h"

namespace ampelora {

namespace {

constexpr int kWireWidth = 2;
constexpr int kDotWidth = 6;
// Square-cornered wires give four arrow shapes; slanted ones a few more.
constexpr std::size_t kArrowStampLimit = 4096;

}  // namespace

void CircuitRenderer::Draw_dianxian() {
    const Circuit& c = frame_->scene.circuit;
    terminals_.rebuild(c);
    PenCanvas& pen = frame_->pen;
    pen.set_pen_width(kWireWidth);
    for (int i = 0; i < kDianxianCapacity; ++i) {
        const DianxianRecord& w = c.dianxian[i];
        if (w.state == kWireFree) break;
        if (w.state == kWireUser) draw_wire(i, w);
    }
}

void CircuitRenderer::draw_wire(int index, const DianxianRecord& w) {
    const ViewState& v = frame_->scene.view;
    PenCanvas& pen = frame_->pen;
    pen.set_pen(v.wire_selected == 1 && v.selected_wire == index ? kRed : w.color, kWireWidth);

    const std::optional<Point> a = terminals_.wire_end(w, 1);
    const std::optional<Point> b = terminals_.wire_end(w, 2);
    const int s = v.show_current_direction == 1 ? current_sign(w.current) : 0;
    const int n = std::clamp(w.point_count, 0, static_cast<int>(w.points.size()));

    // The polyline A, P0 .. Pn-1, B and its arrows; a segment whose end no
    // terminal carries is left out.
    std::vector<QLine> strokes;
    strokes.reserve(3 * (n + 1));
    std::vector<Arrow> arrows;
    const auto segment = [&](std::optional<Point> p, std::optional<Point> q) {
        if (!p || !q) return;
        strokes.emplace_back(p->x, p->y, q->x, q->y);
        if (s != 0) arrows.push_back(segment_arrow(*p, *q, s));
    };
    std::optional<Point> from = a;
    for (int j = 0; j < n; ++j) {
        segment(from, clip_point(w.points[j]));
        from = clip_point(w.points[j]);
    }
    segment(from, b);
    for (const Arrow& arrow : arrows) {
        const StrokeStamp* stamp = arrow_stamp(arrow);
        if (stamp && pen.stamp(*stamp, arrow.tip.x, arrow.tip.y)) continue;
        strokes.emplace_back(arrow.wing1.x, arrow.wing1.y, arrow.tip.x, arrow.tip.y);
        strokes.emplace_back(arrow.wing2.x, arrow.wing2.y, arrow.tip.x, arrow.tip.y);
    }
    pen.lines(strokes);

    std::vector<QPoint> bends;
    bends.reserve(n);
    for (int j = 0; j < n; ++j) bends.emplace_back(clip_point(w.points[j]).x, clip_point(w.points[j]).y);
    pen.set_pen(kOlive, kDotWidth);
    pen.dots(bends);
    pen.set_pen_width(kWireWidth);
}

const StrokeStamp* CircuitRenderer::arrow_stamp(const Arrow& arrow) {
    // Stamps are device pixels: another scale needs other ones.
    const double scale = frame_->scene.map.scale;
    if (scale != arrow_stamp_scale_) {
        arrow_stamps_.clear();
        arrow_stamp_scale_ = scale;
    }
    const int d[4] = {arrow.wing1.x - arrow.tip.x, arrow.wing1.y - arrow.tip.y, arrow.wing2.x - arrow.tip.x,
                      arrow.wing2.y - arrow.tip.y};
    std::uint64_t key = 0;
    for (int v : d) key = key << 16 | static_cast<std::uint16_t>(v);
    if (const auto it = arrow_stamps_.find(key); it != arrow_stamps_.end()) return &it->second;
    if (arrow_stamps_.size() >= kArrowStampLimit) return nullptr;
    StrokeStamp& stamp = arrow_stamps_[key];
    const double radius = kWireWidth * scale / 2.0;
    add_to_stamp(stamp, QPointF(d[0], d[1]) * scale, QPointF(0, 0), radius);
    add_to_stamp(stamp, QPointF(d[2], d[3]) * scale, QPointF(0, 0), radius);
    return &stamp;
}

}  // namespace ampelora
