#pragma once
// Everything a dialog may write, to tell whether a record was left alone.
#include <string>
#include <tuple>

#include "model/tables.h"

namespace ampelora {

inline auto two_obj_fields(const TwoObjRecord& e) {
    return std::make_tuple(e.name, e.variant, e.show_label, e.open, e.r, e.emf, e.param1, e.param2, e.param3,
                           e.param4, e.param5);
}

inline auto relay_fields(const DcjdqRecord& e) { return std::make_tuple(e.used, e.coil_r, e.pull_in_current); }

inline auto rheostat_fields(const HdbzqRecord& e) {
    return std::make_tuple(e.used, e.r_total, e.slider, e.r_bar1, e.r_bar2, e.r_coil1, e.r_coil2);
}

// The record of the kind's table at index, as one comparable value.
struct RecordSnapshot {
    decltype(two_obj_fields(TwoObjRecord{})) two_obj;
    decltype(relay_fields(DcjdqRecord{})) relay;
    decltype(rheostat_fields(HdbzqRecord{})) rheostat;
    bool operator==(const RecordSnapshot&) const = default;
};

inline RecordSnapshot snapshot(const Circuit& c, int index) {
    return {two_obj_fields(c.two_obj[index]), relay_fields(c.dcjdq[index]), rheostat_fields(c.hdbzq[index])};
}

}  // namespace ampelora
