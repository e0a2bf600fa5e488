#include "frames.h"

#include <memory>
#include <stdexcept>

#include "model/kinds.h"
#include "model/tables.h"

namespace ampelora::art {

namespace {

// Half sizes of the tables whose records carry no frame of their own.
struct FixedFrame {
    int kind;
    int hx, hy;
};
constexpr FixedFrame kFixedFrames[] = {
    {kRheostat, 67, 22}, {kVoltmeter, 60, 54}, {kAmmeter, 60, 54}, {kSpdtSwitch, 53, 34}, {kRelay, 43, 29},
};

Frame fixed_frame(const FixedFrame& f) {
    // A fresh circuit carries the constant offsets of these tables.
    const auto c = std::make_unique<Circuit>();
    std::vector<Offset> offsets;
    switch (f.kind) {
    case kRheostat:
        // C, D, A, B are the outer ends of bar1, bar2, coil1, coil2.
        for (const auto& s : c->hdbzq[0].seg) offsets.push_back({s.dx, s.dy});
        break;
    case kVoltmeter:
        offsets = {c->vbiao[0].neg_off, c->vbiao[0].tap_off, c->vbiao[0].end_off};
        break;
    case kAmmeter:
        offsets = {c->abiao[0].neg_off, c->abiao[0].tap_off, c->abiao[0].end_off};
        break;
    case kSpdtSwitch:
        offsets = {c->ddszkg[0].throw1_off, c->ddszkg[0].pole_off, c->ddszkg[0].throw2_off};
        break;
    case kRelay:
        offsets = {c->dcjdq[0].coil1_off, c->dcjdq[0].coil2_off, c->dcjdq[0].contact1_off,
                   c->dcjdq[0].contact2_off};
        break;
    }
    Frame out{QSize(2 * f.hx, 2 * f.hy), QPoint(f.hx, f.hy), {}};
    for (const Offset& o : offsets) out.terminals.emplace_back(f.hx + o.dx, f.hy + o.dy);
    return out;
}

}  // namespace

Frame frame_of(int kind) {
    for (const FixedFrame& f : kFixedFrames)
        if (f.kind == kind) return fixed_frame(f);
    const KindInfo* info = find_kind(kind);
    if (info == nullptr || info->table != TableId::TwoObj) throw std::invalid_argument("no picture frame for kind");
    const TwoObjDefaults& d = info->two_obj;
    const int hx = d.half_size.dx, hy = d.half_size.dy;
    // Two-terminal pictures are drawn one pixel lower than their frame.
    return Frame{QSize(2 * hx, 2 * hy),
                 QPoint(hx, hy - 1),
                 {QPoint(hx + d.term1.dx, hy + d.term1.dy - 1), QPoint(hx + d.term2.dx, hy + d.term2.dy - 1)}};
}

}  // namespace ampelora::art
