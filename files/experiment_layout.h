#pragma once
// The layout of an experiment file, written once for both directions: the
// writer walks it with a LineSink, the reader with a LineSource, so the two
// agree line for line. Each IO offers key, count, text, integer, id (an
// integer that is a connection id), real and point_count.
#include <algorithm>
#include <concepts>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "model/tables.h"

namespace ampelora {

// "Ampelora 电路部分 v1.0.0.0" in GBK.
inline constexpr std::string_view kExperimentHeader = "Ampelora \xB5\xE7\xC2\xB7\xB2\xBF\xB7\xD6 v1.0.0.0";
// "电磁继电器" in GBK.
inline constexpr std::string_view kRelaySectionKey = "\xB5\xE7\xB4\xC5\xBC\xCC\xB5\xE7\xC6\xF7";
inline constexpr std::string_view kEndLine = "over";
inline constexpr int kMaxWirePoints = static_cast<int>(std::tuple_size_v<decltype(DianxianRecord::points)>);

template <class R, class Plain>
concept RecordOf = std::same_as<std::remove_const_t<R>, Plain>;

template <class IO, RecordOf<TwoObjRecord> R>
void record_fields(IO& io, R& t) {
    io.text(t.name);
    io.integer(t.kind);
    io.integer(t.variant);
    io.integer(t.show_label);
    io.integer(t.open);
    io.integer(t.x);
    io.integer(t.y);
    io.id(t.term1_id);
    io.id(t.term2_id);
    io.id(t.current_id);
    io.real(t.r);
    io.real(t.emf);
    io.real(t.param1);
    io.real(t.param2);
    io.real(t.param3);
    io.real(t.param4);
    io.real(t.param5);
    for (auto* geometry : {&t.term1_off, &t.term2_off, &t.half_size}) {
        for (auto& off : *geometry) {
            io.integer(off.dx);
            io.integer(off.dy);
        }
    }
}

template <class IO, RecordOf<HdbzqRecord> R>
void record_fields(IO& io, R& h) {
    io.text(h.name);
    io.integer(h.x);
    io.integer(h.y);
    io.integer(h.used);
    io.integer(h.reserved);
    io.real(h.r_total);
    io.real(h.reserved_d);
    io.real(h.slider);
    io.real(h.r_bar1);
    io.real(h.r_bar2);
    io.real(h.r_coil1);
    io.real(h.r_coil2);
    for (auto& id : h.seg_current_id) io.id(id);
    for (auto& s : h.seg) {
        io.id(s.end_a_id);
        io.id(s.end_b_id);
    }
}

template <class IO, RecordOf<DianxianRecord> R>
void record_fields(IO& io, R& w) {
    io.text(w.name);
    io.integer(w.color);
    io.id(w.end_a_id);
    io.id(w.end_b_id);
    io.point_count(w.point_count);
    // The clamp only guards the array; the reader has refused other counts.
    const int n = std::clamp(w.point_count, 0, kMaxWirePoints);
    for (int k = 0; k < n && io.good(); ++k) {
        io.integer(w.points[k].x);
        io.integer(w.points[k].y);
    }
    io.integer(w.state);
    io.id(w.current_id);
}

template <class IO, RecordOf<MeterRecord> R>
void record_fields(IO& io, R& m) {
    io.text(m.name);
    io.integer(m.x);
    io.integer(m.y);
    io.real(m.r1);
    io.real(m.r2);
    io.integer(m.used);
    io.integer(m.reserved);
    io.id(m.neg_id);
    io.id(m.inner_id);
    io.id(m.tap_id);
    io.id(m.end_id);
    io.id(m.current1_id);
    io.id(m.current2_id);
}

// pole2_id and throw2_id come before current1_id.
template <class IO, RecordOf<DdszkgRecord> R>
void record_fields(IO& io, R& s) {
    io.text(s.name);
    io.integer(s.x);
    io.integer(s.y);
    io.integer(s.used);
    io.integer(s.reserved);
    io.integer(s.position);
    io.id(s.throw1_id);
    io.id(s.pole_id);
    io.id(s.pole2_id);
    io.id(s.throw2_id);
    io.id(s.current1_id);
    io.id(s.current2_id);
}

// Both current ids come last.
template <class IO, RecordOf<DcjdqRecord> R>
void record_fields(IO& io, R& d) {
    io.text(d.name);
    io.integer(d.x);
    io.integer(d.y);
    io.integer(d.used);
    io.integer(d.reserved);
    io.integer(d.pulled_in);
    io.real(d.coil_r);
    io.real(d.pull_in_current);
    io.id(d.coil1_id);
    io.id(d.coil2_id);
    io.id(d.contact1_id);
    io.id(d.contact2_id);
    io.id(d.coil_current_id);
    io.id(d.contact_current_id);
}

template <class IO, class Table>
void section(IO& io, std::string_view key, Table& table) {
    io.key(key);
    const int n = io.count(table);
    for (int k = 0; k < n && io.good(); ++k) record_fields(io, table[k]);
}

// The seven sections in file order. C is Circuit or const Circuit.
template <class IO, class C>
void experiment_sections(IO& io, C& c) {
    section(io, "fact_two_obj", c.two_obj);
    section(io, "hdbzq", c.hdbzq);
    section(io, "dianxian", c.dianxian);
    section(io, "0_3_15Vbiao", c.vbiao);
    section(io, "0_06_3abiao", c.abiao);
    section(io, "ddszkg", c.ddszkg);
    section(io, kRelaySectionKey, c.dcjdq);
}

}  // namespace ampelora
