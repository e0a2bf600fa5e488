/*
 * Builds the plain text report: one line per record, table by table, then the pass count and any
 * notices. report_table formats the values with fmt, puts each line together through Table::row,
 * and for two_obj records takes the last column from two_obj_shows. The summary lines are appended
 * straight to the table's string, so they must come after all the rows.
 */
#include "report_table.h"

#include <cstdio>

#include "model/gbk.h"
#include "model/kinds.h"
#include "solver/response.h"

namespace ampelora {

namespace {

// Takes three doubles so that one helper serves rows with one to three values; callers pass 0 for
// unused ones, and printf ignores arguments beyond its format. Placeholders must be floating-point
// ones. Output longer than 159 bytes is cut off.
std::string fmt(const char* format, double a, double b, double c) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

std::string caption(int kind) {
    const KindInfo* k = find_kind(kind);
    return k ? std::string(k->caption) : "kind " + std::to_string(kind);
}

class Table {
public:
    void row(const std::string& what, const std::string& name, const std::string& values, const std::string& shows) {
        out_ += what;
        out_ += " | " + name + " | " + values;
        // An empty last column is dropped along with its separator, so such rows have three
        // columns instead of four.
        if (!shows.empty()) out_ += " | " + shows;
        out_ += '\n';
    }
    std::string& text() { return out_; }

private:
    std::string out_;
};

std::string two_obj_shows(const TwoObjRecord& t, int lamp_pic) {
    switch (t.kind) {
        case kDigitalVoltmeter:
        case kDigitalAmmeter:
        case kDigitalOhmmeter: return "读数 " + digital_reading(t);
        case kGalvanometer: return fmt("指针 %.3f°", galvanometer_angle(t), 0, 0);
        // open is tested first: a burnt-out lamp is reported as such whatever lamp_pic holds.
        case kLamp: return t.open == 1 ? "烧坏 (图 11)" : "亮度图 " + std::to_string(lamp_pic);
        case kSignalLamp: return signal_lamp_lit(t) ? "亮" : "不亮";
        case kBell: return bell_ringing(t) ? "响" : "不响";
        case kSpstSwitch: return t.open == 1 ? "断开" : "闭合";
        case kFuse: return t.open == 1 ? "已熔断" : "完好";
        case kDiode: return t.open == 1 ? "截止" : "导通";
        default: return "";
    }
}

}  // namespace

std::string report_table(const Circuit& c, const SettledExperiment& s) {
    Table t;
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& r = c.two_obj[i];
        t.row("two_obj " + std::to_string(i) + " " + caption(r.kind), gbk_to_utf8(r.name),
              fmt("U1 %.6g V, U2 %.6g V, I %.6g A", r.v_term1, r.v_term2, r.current), two_obj_shows(r, s.lamp_pictures[i]));
    }
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        t.row("hdbzq " + std::to_string(i) + " 滑动变阻器", gbk_to_utf8(h.name),
              fmt("滑片 %.3g, R_A %.6g Ω, R_B %.6g Ω", h.slider, h.r_coil1, h.r_coil2), "");
    }
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i) {
        const MeterRecord& m = c.vbiao[i];
        t.row("vbiao " + std::to_string(i) + " 普通伏特表", gbk_to_utf8(m.name),
              fmt("U- %.6g V, U3 %.6g V, U15 %.6g V", m.v_neg, m.v_tap, m.v_end),
              fmt("指针 %.3f°", voltmeter_angle(m), 0, 0));
    }
    for (int i = 0, n = first_free(c.abiao); i < n; ++i) {
        const MeterRecord& m = c.abiao[i];
        t.row("abiao " + std::to_string(i) + " 普通安培表", gbk_to_utf8(m.name),
              fmt("U- %.6g V, U3 %.6g V, U0.6 %.6g V", m.v_neg, m.v_tap, m.v_end),
              fmt("指针 %.3f°", ammeter_angle(m), 0, 0));
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& d = c.ddszkg[i];
        static const char* const kPos[] = {"居中", "接左", "接右"};
        // The range test guards the array index; a position outside 0..2 prints as ?.
        const std::string pos = d.position >= 0 && d.position <= 2 ? kPos[d.position] : "?";
        t.row("ddszkg " + std::to_string(i) + " 单刀双掷开关", gbk_to_utf8(d.name),
              fmt("U1 %.6g V, U刀 %.6g V, U2 %.6g V", d.v_throw1, d.v_pole, d.v_throw2), pos);
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        const DcjdqRecord& d = c.dcjdq[i];
        t.row("dcjdq " + std::to_string(i) + " 电磁继电器", gbk_to_utf8(d.name),
              fmt("线圈 I %.6g A", d.coil_current, 0, 0), d.pulled_in == 1 ? "吸合" : "释放");
    }
    for (int i = 0, n = first_free(c.dianxian); i < n; ++i) {
        const DianxianRecord& w = c.dianxian[i];
        // Skipped wires still use up an index, so the numbers may jump, say from 2 to 5, but they
        // match the index in the JSON report.
        if (w.state != kWireUser) continue;
        t.row("dianxian " + std::to_string(i) + " 导线", "", fmt("I %.6g A", w.current, 0, 0), "");
    }
    std::string& out = t.text();
    out += "passes " + std::to_string(s.passes) + (s.settled ? ", settled" : ", still changing") + "\n";
    if (s.too_complex) out += "电路太复杂，未求解\n";
    // settle() appends the warnings of each pass, so one raised in several passes appears several
    // times.
    for (const std::string& w : s.warnings) out += "警告: " + w + "\n";
    // out refers into t, which is destroyed on return; returning by value copies the text first.
    return out;
}

}  // namespace ampelora
