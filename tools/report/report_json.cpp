/*
 * Turns the circuit's tables and the outcome of settling into one ordered JSON object: first the
 * results of the run, then one array per table. report_json walks each table up to first_free and
 * writes the index with each record, while two_obj_json and meter_json build the entries for their
 * record types. Potentials and currents pass through num, and instrument readings are worked out
 * from the records as the entries are built.
 */
#include "report_json.h"

#include <cmath>

#include "model/gbk.h"
#include "model/kinds.h"
#include "solver/response.h"

namespace ampelora {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no notation for NaN or infinity, and the library would write them as null, so they
// become strings; a reader must accept a number or a string in these fields.
Json num(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

Json two_obj_json(const TwoObjRecord& t, int index, int lamp_pic) {
    Json j;
    j["index"] = index;
    j["kind"] = t.kind;
    j["name"] = gbk_to_utf8(t.name);
    j["open"] = t.open;
    j["v_term1"] = num(t.v_term1);
    j["v_term2"] = num(t.v_term2);
    j["current"] = num(t.current);
    // From here on, fields that do not apply to a kind are written as null rather than left out,
    // so every two_obj entry has the same keys. A lamp, for example, has a number in picture and
    // null in reading, angle, lit and ringing.
    const bool digital = t.kind == kDigitalVoltmeter || t.kind == kDigitalAmmeter || t.kind == kDigitalOhmmeter;
    // Both arms of ?: need a common type, hence the explicit Json around the value and nullptr.
    j["reading"] = digital ? Json(digital_reading(t)) : Json(nullptr);
    j["angle"] = t.kind == kGalvanometer ? num(galvanometer_angle(t)) : Json(nullptr);
    j["picture"] = t.kind == kLamp ? Json(lamp_pic) : Json(nullptr);
    j["lit"] = t.kind == kSignalLamp ? Json(signal_lamp_lit(t)) : Json(nullptr);
    j["ringing"] = t.kind == kBell ? Json(bell_ringing(t)) : Json(nullptr);
    return j;
}

Json meter_json(const MeterRecord& m, int index, double angle) {
    // A braced list whose items are all pairs starting with a string becomes an object, with its
    // keys in the written order.
    return Json{{"index", index},         {"v_neg", num(m.v_neg)}, {"v_inner", num(m.v_inner)},
                {"v_tap", num(m.v_tap)}, {"v_end", num(m.v_end)}, {"angle", num(angle)}};
}

}  // namespace

Json report_json(const Circuit& c, const SettledExperiment& s) {
    Json j;
    j["passes"] = s.passes;
    j["settled"] = s.settled;
    j["last_id"] = c.last_id;
    j["too_complex"] = s.too_complex;
    j["warnings"] = s.warnings;

    Json two = Json::array();
    // lamp_pictures is indexed like two_obj, so the same i serves both.
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i)
        two.push_back(two_obj_json(c.two_obj[i], i, s.lamp_pictures[i]));
    j["two_obj"] = two;

    Json rheostats = Json::array();
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        const HdbzqRecord& h = c.hdbzq[i];
        Json seg = Json::array();
        for (const SegmentPotentials& v : h.seg_v) seg.push_back(Json::array({num(v.v_a), num(v.v_b)}));
        rheostats.push_back(Json{{"index", i},
                                 {"slider", num(h.slider)},
                                 {"r_coil1", num(h.r_coil1)},
                                 {"r_coil2", num(h.r_coil2)},
                                 {"seg_v", seg}});
    }
    j["hdbzq"] = rheostats;

    Json wires = Json::array();
    // Wires of any state are listed here, with the state beside them for the reader to filter on.
    for (int i = 0, n = first_free(c.dianxian); i < n; ++i)
        wires.push_back(Json{{"index", i}, {"state", c.dianxian[i].state}, {"current", num(c.dianxian[i].current)}});
    j["dianxian"] = wires;

    Json volt = Json::array();
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i) volt.push_back(meter_json(c.vbiao[i], i, voltmeter_angle(c.vbiao[i])));
    j["vbiao"] = volt;
    Json amp = Json::array();
    for (int i = 0, n = first_free(c.abiao); i < n; ++i) amp.push_back(meter_json(c.abiao[i], i, ammeter_angle(c.abiao[i])));
    j["abiao"] = amp;

    Json spdt = Json::array();
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& d = c.ddszkg[i];
        spdt.push_back(Json{{"index", i},
                            {"position", d.position},
                            {"v_throw1", num(d.v_throw1)},
                            {"v_pole", num(d.v_pole)},
                            {"v_pole2", num(d.v_pole2)},
                            {"v_throw2", num(d.v_throw2)}});
    }
    j["ddszkg"] = spdt;

    Json relays = Json::array();
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        const DcjdqRecord& d = c.dcjdq[i];
        relays.push_back(Json{{"index", i},
                              {"pulled_in", d.pulled_in},
                              {"coil_current", num(d.coil_current)},
                              {"v_coil1", num(d.v_coil1)},
                              {"v_coil2", num(d.v_coil2)},
                              {"v_contact1", num(d.v_contact1)},
                              {"v_contact2", num(d.v_contact2)}});
    }
    j["dcjdq"] = relays;
    return j;
}

}  // namespace ampelora
