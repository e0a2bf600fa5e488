/*
 * Turns a NAME=FROM:TO:STEPS request into a table of readings, one settled circuit state per
 * value. parse_sweep checks the text's form, and run_sweep then closes the requested switches,
 * picks the one element with that name, and checks the range against that element's limits.
 * Setters and switch pointers reach straight into the caller's Circuit, so a sweep changes that
 * circuit and leaves it at the last value set. One Circuit, Simulation and Notebook serve the
 * whole run, and the table is written only after the last step has succeeded.
 */
#include "sweep.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>

#include "files/notebook_csv.h"
#include "model/gbk.h"
#include "model/kinds.h"
#include "settle.h"
#include "solver/notebook.h"
#include "solver/response.h"

namespace ampelora {

namespace {

// As a limit, infinity lets every finite value through the range check in run_sweep, and number()
// has already refused the others.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// An element whose value the sweep can set.
struct Sweepable {
    std::string name;  // UTF-8
    std::string what;  // "滑动变阻器的滑片"
    Quantity quantity;
    double lowest, highest;
    // Holds a reference to a record inside the Circuit, so it must not be called after that
    // circuit is gone.
    std::function<void(double)> set;
};

std::vector<Sweepable> sweepables(Circuit& c) {
    std::vector<Sweepable> out;
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        HdbzqRecord& h = c.hdbzq[i];
        out.push_back({gbk_to_utf8(h.name), "滑动变阻器的滑片", Quantity::SliderPosition, 0, 1,
                       [&h](double v) { h.slider = v; }});
    }
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        TwoObjRecord& t = c.two_obj[i];
        const KindInfo* k = find_kind(t.kind);
        const std::string caption = k ? std::string(k->caption) : std::string();
        // Resistance is bounded below by 0, while an emf may go negative, which reverses the
        // source. Other kinds are left out, so naming one gets the "no ... is named" message.
        if (t.kind == kResistanceBox || t.kind == kResistor)
            out.push_back({gbk_to_utf8(t.name), caption + "的电阻", Quantity::Resistance, 0, kUnbounded,
                           [&t](double v) { t.r = v; }});
        else if (is_source_kind(t.kind))
            out.push_back({gbk_to_utf8(t.name), caption + "的电动势", Quantity::Emf, -kUnbounded, kUnbounded,
                           [&t](double v) { t.emf = v; }});
    }
    return out;
}

void list_names(std::ostream& err, const std::vector<std::pair<std::string, std::string>>& names) {
    if (names.empty()) err << "  (none)\n";
    for (const auto& [name, what] : names) err << "  " << name << "  " << what << '\n';
}

// The one element of that name, or a message and nothing.
template <class T>
const T* find_named(const std::vector<T>& all, const std::string& name, const char* kind_of_thing,
                    std::ostream& err) {
    // Points into the caller's vector, which must outlive the result.
    const T* found = nullptr;
    int count = 0;
    for (const T& s : all) {
        if (s.name != name) continue;
        found = &s;
        ++count;
    }
    // Names need not be unique, so a duplicate is refused rather than settled by taking the first
    // or last match.
    if (count == 1) return found;
    err << (count == 0 ? "no " : "more than one ") << kind_of_thing << " is named \"" << name << "\"; the names are:\n";
    std::vector<std::pair<std::string, std::string>> names;
    for (const T& s : all) names.emplace_back(s.name, s.what);
    list_names(err, names);
    return nullptr;
}

struct Switch {
    std::string name;
    std::string what;
    TwoObjRecord* record;
};

std::vector<Switch> switches(Circuit& c) {
    std::vector<Switch> out;
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i)
        if (c.two_obj[i].kind == kSpstSwitch) out.push_back({gbk_to_utf8(c.two_obj[i].name), "单刀单掷开关", &c.two_obj[i]});
    return out;
}

// The whole text must be one finite number: "5x" fails because strtod stops before the x, and
// "inf" or an overflowing "1e999" fails isfinite. The copy supplies the terminating null that
// strtod needs and a string_view may lack.
std::optional<double> number(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Columns as wide as their widest field, counting a CJK character twice.
int display_width(const std::string& s) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = s[i];
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte, then adds six bits per following byte. For E6
        // BB 91: 6, then 0x1BB, then 0x6ED1, which lies in 0x2E80 to 0xA4CF and so counts as 2.
        char32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6);
        w += wide ? 2 : 1;
        i += len;
    }
    return w;
}

std::string aligned_text(const TextTable& table) {
    std::vector<int> widths;
    for (const auto& line : table)
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Rows may differ in length, so a column is added when the first row reaches it.
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], display_width(line[i]));
        }
    std::string out;
    for (const auto& line : table) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) text += "  ";
            text += line[i];
            // The last field of a row gets no padding, so it adds no trailing spaces. The
            // difference cannot be negative, since widths[i] is the maximum over these same
            // fields.
            if (i + 1 < line.size()) text.append(widths[i] - display_width(line[i]), ' ');
        }
        out += text + '\n';
    }
    return out;
}

}  // namespace

std::optional<SweepRequest> parse_sweep(std::string_view text) {
    // Splitting at the last '=' allows one inside the name: "A=B=0:1:4" gives the name "A=B" and
    // the range "0:1:4".
    const std::size_t eq = text.rfind('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    const std::string_view range = text.substr(eq + 1);
    const std::size_t c1 = range.find(':');
    // Passes npos on, because npos + 1 would wrap to 0 and restart the search. A third colon ends
    // up in the steps text, where number() refuses it.
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : range.find(':', c1 + 1);
    if (c2 == std::string_view::npos) return std::nullopt;
    const auto from = number(range.substr(0, c1));
    const auto to = number(range.substr(c1 + 1, c2 - c1 - 1));
    const auto steps = number(range.substr(c2 + 1));
    // The limits are checked while steps is still a double, so the cast to int below cannot
    // overflow.
    if (!from || !to || !steps || *steps != std::floor(*steps) || *steps < 0 || *steps > kMaxSweepSteps)
        return std::nullopt;
    return SweepRequest{std::string(text.substr(0, eq)), *from, *to, static_cast<int>(*steps)};
}

int run_sweep(Circuit& c, const SweepOptions& options, std::ostream& out, std::ostream& err) {
    const SweepRequest& request = options.request;
    for (const std::string& name : options.close) {
        const std::vector<Switch> all = switches(c);
        const Switch* s = find_named(all, name, "switch", err);
        if (!s) return 2;
        s->record->open = 0;
    }
    const std::vector<Sweepable> all = sweepables(c);
    const Sweepable* target = find_named(all, request.name, "element that can be swept", err);
    if (!target) return 2;
    // A sweep may run downwards, so the smaller and larger ends are compared, not from and to as
    // given.
    if (std::min(request.from, request.to) < target->lowest || std::max(request.from, request.to) > target->highest) {
        err << request.name << ": " << target->what << " takes values from " << general_form(target->lowest, 6)
            << " to " << general_form(target->highest, 6) << '\n';
        return 2;
    }

    const QuantityInfo& q = quantity_info(target->quantity);
    std::string heading = request.name + " " + std::string(q.word);
    if (!q.unit.empty()) heading += " (" + std::string(q.unit) + ")";
    Notebook book(heading);
    Simulation sim;
    SilentSound sound;
    settle(c, sim, sound);
    for (int k = 0; k <= request.steps; ++k) {
        // Zero steps means the single value from, and the test avoids 0/0. Otherwise 0:10:4 gives
        // 0, 2.5, 5, 7.5 and 10.
        const double v = request.steps == 0 ? request.from : request.from + (request.to - request.from) * k / request.steps;
        target->set(v);
        const SettledExperiment s = settle(c, sim, sound);
        // Leaving here discards the rows gathered so far, and out receives nothing.
        if (s.too_complex) {
            err << kTooComplexMessage << '\n';
            return 1;
        }
        const std::string label = general_form(v, 6);
        book.observe(c, s.settled, label);
        book.record(label);
    }
    const TextTable table = book.text_table();
    out << (options.csv ? csv_text(table) : aligned_text(table));
    return 0;
}

}  // namespace ampelora
