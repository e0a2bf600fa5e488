#include "render/parameter_labels.h"

#include <cmath>
#include <unordered_set>

#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "solver/response.h"

namespace ampelora {

namespace {

// What a user typed keeps its digits; readings get three.
std::string value(double v) { return general_form(v, 6); }
std::string reading(double v) { return general_form(std::fabs(v) < 5e-13 ? 0.0 : v, 3); }

std::string ohms(double r) { return value(r) + "Ω"; }
std::string volts(double u) { return value(u) + "V"; }
std::string amperes(double i) { return value(i) + "A"; }

std::string two_obj_text(const TwoObjRecord& t) {
    switch (t.kind) {
        case kPowerSupply:
        case kDryCell:
        case kStorageBattery:
        case kDryBatteryPack:
        case kStorageBatteryPack:
        case kNineVoltBattery: return volts(t.emf) + " " + ohms(t.r);
        case kResistor: return t.show_label == 1 ? std::string() : ohms(t.r);  // its own label says it
        case kResistanceWire:
        case kResistanceBox: return ohms(t.r);
        case kLamp: {
            // The rating: rated voltage and the current it draws there.
            const double u = std::sqrt(std::fabs(t.r * lamp_rated_power(t)));
            return volts(u) + " " + amperes(t.r != 0 ? u / t.r : 0);
        }
        case kFuse: return amperes(fuse_max_current(t));
        case kSignalLamp: return amperes(signal_lamp_lighting_current(t));
        case kBell: return ohms(t.r) + " " + amperes(bell_ringing_current(t));
        case kGalvanometer: return reading(-t.current) + " A";
        default: return {};
    }
}

}  // namespace

namespace {

// Centred on x, `below` under the centre y; clipped, as the drawing is.
ParameterLabel label_at(int x, int y, long long below, std::string text) {
    const Point at = offset_point(x, y, 0, below);
    return {at.x, at.y, std::move(text)};
}

}  // namespace

std::vector<ParameterLabel> parameter_labels(const Circuit& c) {
    // Terminals a user wire ends on decide the rheostat's part and the meters' range.
    std::unordered_set<int> wired;
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) {
        if (c.dianxian[w].state != kWireUser) continue;
        wired.insert(c.dianxian[w].end_a_id);
        wired.insert(c.dianxian[w].end_b_id);
    }
    const auto on = [&](int id) { return wired.count(id) != 0; };

    std::vector<ParameterLabel> out;
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        std::string text = two_obj_text(t);
        const Offset half = t.half_size[t.geometry_slot()];
        if (!text.empty()) out.push_back(label_at(t.x, t.y, 1LL + half.dy, std::move(text)));
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i)
        out.push_back(label_at(c.dcjdq[i].x, c.dcjdq[i].y, 29 + 1, amperes(c.dcjdq[i].pull_in_current)));
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        // The coil from A to the slider, or from the slider to B, when the
        // slider's bar and one coil end are wired; else the whole coil.
        const bool bar = on(h.seg[0].end_a_id) || on(h.seg[1].end_b_id);
        const bool a = on(h.seg[2].end_a_id), b = on(h.seg[3].end_b_id);
        double r = h.r_total;
        if (bar && a && !b) r = h.r_total * h.slider;
        if (bar && b && !a) r = h.r_total - h.r_total * h.slider;
        out.push_back(label_at(h.x, h.y, 22 + 1, ohms(r)));
    }
    // The "3" terminal is the tap of both meters; the voltmeter's end is
    // "15", the ammeter's "0.6". The deflection D reads 3 at full scale.
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i) {
        const MeterRecord& m = c.vbiao[i];
        const bool high = on(m.end_id) && !on(m.tap_id);
        const double d = (m.v_inner - m.v_neg) / m.r1 * 1e20;
        out.push_back(label_at(m.x, m.y, 54 + 1,
                               std::string(high ? "0-15V " : "0-3V ") +
                                   reading(std::isfinite(d) ? (high ? 5 * d : d) : 0) + " V"));
    }
    for (int i = 0, n = first_free(c.abiao); i < n; ++i) {
        const MeterRecord& m = c.abiao[i];
        const bool low = on(m.end_id) && !on(m.tap_id);
        const double d = (m.v_end - m.v_neg) * 1e8;
        out.push_back(label_at(m.x, m.y, 54 + 1, std::string(low ? "0-0.6A " : "0-3A ") + reading(low ? d / 5 : d) + " A"));
    }
    return out;
}

}  // namespace ampelora
