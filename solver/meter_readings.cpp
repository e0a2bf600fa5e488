#include "solver/meter_readings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "solver/response.h"

namespace ampelora {

namespace {

enum class RangeTerminal { Tap, End };

// The ranges of the pointer meters. Each dial has 30 divisions from 0 to 3
// scale units; a careful student estimates a tenth of a 0.1 division and a
// half or a fifth of a 0.02 or 0.5 division, so every range reads to the
// digit given here.
struct PointerRange {
    int kind;
    RangeTerminal terminal;
    const char* label;
    double full_scale;
    double per_unit;  // value of one scale unit of deflection
    double resolution;
    int decimals;
};

constexpr PointerRange kPointerRanges[] = {
    {kVoltmeter, RangeTerminal::Tap, "3 V", 3, 1, 0.01, 2},
    {kVoltmeter, RangeTerminal::End, "15 V", 15, 5, 0.1, 1},
    {kAmmeter, RangeTerminal::Tap, "3 A", 3, 1, 0.01, 2},
    {kAmmeter, RangeTerminal::End, "0.6 A", 0.6, 0.2, 0.01, 2},
};

// The galvanometer's centre-zero dial: 15 divisions of 0.2 units each way,
// read to half a division.
constexpr double kGalvanometerFullScale = 3;
constexpr double kGalvanometerResolution = 0.1;

// Ids that a wire drawn by the user ends on.
class WiredIds {
public:
    explicit WiredIds(const Circuit& c) {
        for (int i = 0, n = first_free(c.dianxian); i < n; ++i) {
            const DianxianRecord& w = c.dianxian[i];
            if (w.state != kWireUser) continue;
            ids_.push_back(w.end_a_id);
            ids_.push_back(w.end_b_id);
        }
        std::sort(ids_.begin(), ids_.end());
    }
    bool operator()(int id) const { return std::binary_search(ids_.begin(), ids_.end(), id); }

private:
    std::vector<int> ids_;
};

const PointerRange& pointer_range(int kind, RangeTerminal t) {
    for (const PointerRange& r : kPointerRanges)
        if (r.kind == kind && r.terminal == t) return r;
    return kPointerRanges[0];
}

// Rounds to the scale's resolution and sorts out readings beyond the dial,
// counting in steps of the resolution. A centre-zero dial reaches as far
// left as right.
Reading read_scale(double exact, double full_scale, bool centre_zero, double resolution, int decimals) {
    Reading r;
    r.exact = exact;
    const double steps = std::isnan(exact) ? 0 : std::round(exact / resolution);
    const double last = std::round(full_scale / resolution);
    if (steps > last || (centre_zero && steps < -last)) {
        r.state = ReadingState::OverRange;
        r.text = kOverRangeText;
    } else if (steps < 0 && !centre_zero) {
        r.state = ReadingState::Reversed;
        r.text = kReversedText;
    } else {
        r.state = ReadingState::Value;
        r.text = fixed_text(steps * resolution, decimals);
        r.value = std::strtod(r.text.c_str(), nullptr);
        r.decimals = decimals;
    }
    return r;
}

Reading read_pointer_meter(const MeterRecord& m, int kind, const WiredIds& wired) {
    const bool tap = wired(m.tap_id);
    const bool end = wired(m.end_id);
    if (!wired(m.neg_id) || (!tap && !end)) return Reading{};
    // With both range terminals wired the larger range is the one to read.
    RangeTerminal t = tap ? RangeTerminal::Tap : RangeTerminal::End;
    if (tap && end) {
        const PointerRange& a = pointer_range(kind, RangeTerminal::Tap);
        const PointerRange& b = pointer_range(kind, RangeTerminal::End);
        t = a.full_scale >= b.full_scale ? RangeTerminal::Tap : RangeTerminal::End;
    }
    const PointerRange& range = pointer_range(kind, t);
    const double d = kind == kVoltmeter ? voltmeter_deflection(m) : ammeter_deflection(m);
    Reading r = read_scale(d * range.per_unit, range.full_scale, false, range.resolution, range.decimals);
    r.range = range.label;
    return r;
}

int decimals_for(double resolution) {
    const double d = std::ceil(-std::log10(resolution) - 1e-9);
    return d > 0 ? static_cast<int>(std::min(d, 15.0)) : 0;
}

Reading read_galvanometer(const TwoObjRecord& g) {
    const double sensitivity = galvanometer_sensitivity(g);
    if (!(sensitivity > 0) || !std::isfinite(sensitivity)) return Reading{};
    const double resolution = kGalvanometerResolution / sensitivity;
    const double full = kGalvanometerFullScale / sensitivity;
    Reading r = read_scale(galvanometer_deflection(g) / sensitivity, full, true, resolution, decimals_for(resolution));
    r.range = "±" + general_form(full, 6) + " A";
    return r;
}

// Digits after the point of a display text, the exponent counted in.
int display_decimals(const std::string& text) {
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    int d = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    if (e != std::string::npos) d -= std::atoi(text.c_str() + e + 1);
    return std::max(d, 0);
}

double digital_exact(const TwoObjRecord& m) {
    if (m.kind == kDigitalVoltmeter) return m.v_term2 - m.v_term1;
    if (m.kind == kDigitalAmmeter) return -m.current;
    const double i = m.current;
    return i < 1e-20 ? 1e20 : std::fabs((1 - 10 * std::fabs(i)) / std::fabs(i));
}

Reading read_digital_meter(const TwoObjRecord& m, const WiredIds& wired) {
    if (!wired(m.term1_id) || !wired(m.term2_id)) return Reading{};
    Reading r;
    r.text = digital_reading(m);
    r.exact = digital_exact(m);
    const char* end = nullptr;
    const double v = std::strtod(r.text.c_str(), const_cast<char**>(&end));
    if (end && *end == '\0' && end != r.text.c_str()) {
        r.state = ReadingState::Value;
        r.value = v;
        r.decimals = display_decimals(r.text);
    } else {
        r.state = ReadingState::Display;
    }
    return r;
}

Quantity quantity_of(int kind) {
    switch (kind) {
        case kVoltmeter:
        case kDigitalVoltmeter: return Quantity::Voltage;
        case kDigitalOhmmeter: return Quantity::Resistance;
        default: return Quantity::Current;
    }
}

// The order of the listing: what is drawn on X first.
constexpr int kListingOrder[] = {kAmmeter, kGalvanometer, kDigitalAmmeter, kVoltmeter, kDigitalVoltmeter,
                                 kDigitalOhmmeter};

// Meter names as the table shows them: later meters with a name already
// taken get a number.
class Names {
public:
    std::string operator()(const std::string& gbk_name, int kind) {
        std::string name = gbk_to_utf8(gbk_name);
        if (name.empty()) {
            const KindInfo* k = find_kind(kind);
            name = k ? std::string(k->caption) : "?";
        }
        const int n = ++seen_[name];
        return n == 1 ? name : name + "（" + std::to_string(n) + "）";
    }

private:
    std::map<std::string, int> seen_;
};

}  // namespace

std::string fixed_text(double value, int decimals) {
    if (value == 0) value = 0;  // no "-0"
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::vector<MeterReading> read_meters(const Circuit& c) {
    const WiredIds wired(c);
    Names names;
    std::vector<MeterReading> out;
    for (const int kind : kListingOrder) {
        if (kind == kAmmeter || kind == kVoltmeter) {
            const auto& table = kind == kAmmeter ? c.abiao : c.vbiao;
            for (int i = 0, n = first_free(table); i < n; ++i) {
                const MeterRecord& m = table[i];
                out.push_back({{kind, i, m.neg_id}, names(m.name, kind), quantity_of(kind),
                               read_pointer_meter(m, kind, wired)});
            }
            continue;
        }
        for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
            const TwoObjRecord& t = c.two_obj[i];
            if (t.kind != kind) continue;
            out.push_back({{kind, i, t.term1_id}, names(t.name, kind), quantity_of(kind),
                           kind == kGalvanometer ? (wired(t.term1_id) && wired(t.term2_id) ? read_galvanometer(t)
                                                                                          : Reading{})
                                                 : read_digital_meter(t, wired)});
        }
    }
    return out;
}

}  // namespace ampelora
