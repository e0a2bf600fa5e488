/*
 * Flattens the circuit's tables into one list of resistance and source branches, in a fixed table
 * order. Each loop ends at first_free of its table, and BranchWriter counts the entries and
 * remembers whether one had to be dropped. The loops run on after an overflow, so the values
 * written back into the circuit are complete even when false is returned.
 */
#include "solver/branch_list.h"

namespace ampelora {

namespace {

class BranchWriter {
public:
    explicit BranchWriter(BranchList& list) : list_(list) {}

    void add(double r, double e, int node_a, int node_b, int current_id) {
        // A full list only sets the flag, which keeps the index inside the array.
        if (n_ >= kBranchCapacity) {
            overflow_ = true;
            return;
        }
        BranchRecord& b = list_[n_++];
        b.used = 1;
        b.r = r;
        b.e = e;
        b.node_a = node_a;
        b.node_b = node_b;
        b.current_id = current_id;
    }

    bool overflow() const { return overflow_; }

private:
    BranchList& list_;
    int n_ = 0;
    bool overflow_ = false;
};

double closed_if(bool closed) { return closed ? 0.0 : kOpenResistance; }

}  // namespace

bool build_branch_list(Circuit& c, BranchList& branches) {
    branches.fill(BranchRecord{});
    BranchWriter out(branches);

    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        const DdszkgRecord& s = c.ddszkg[i];
        // Position 1 closes this branch and 2 the next; with other values both stay open.
        out.add(closed_if(s.position == 1), 0, s.throw1_id, s.pole_id, s.current1_id);
        out.add(closed_if(s.position == 2), 0, s.pole2_id, s.throw2_id, s.current2_id);
    }
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        TwoObjRecord& t = c.two_obj[i];
        // With e = v_a - v_b - r * i, an emf of 1.5 at zero current gives v_a - v_b = -1.5, so
        // term2 is the higher end.
        out.add(t.open == 1 ? kOpenResistance : t.r, -t.emf, t.term1_id, t.term2_id, t.current_id);
        t.current = 0;
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        const DcjdqRecord& d = c.dcjdq[i];
        out.add(d.coil_r, 0, d.coil1_id, d.coil2_id, d.coil_current_id);
        out.add(closed_if(d.pulled_in != 0), 0, d.contact1_id, d.contact2_id, d.contact_current_id);
    }
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        HdbzqRecord& h = c.hdbzq[i];
        h.r_bar1 = 0;
        h.r_bar2 = 0;
        // r_total 20 and slider 0.25 give 5 here and 15 for the other part.
        h.r_coil1 = h.r_total * h.slider;
        h.r_coil2 = h.r_total - h.r_coil1;
        const double r[4] = {h.r_bar1, h.r_bar2, h.r_coil1, h.r_coil2};
        for (int k = 0; k < 4; ++k) out.add(r[k], 0, h.seg[k].end_a_id, h.seg[k].end_b_id, h.seg_current_id[k]);
    }
    for (const auto* table : {&c.vbiao, &c.abiao}) {
        for (int i = 0, n = first_free(*table); i < n; ++i) {
            const MeterRecord& m = (*table)[i];
            out.add(m.r1, 0, m.neg_id, m.inner_id, m.current1_id);
            out.add(m.r2, 0, m.tap_id, m.end_id, m.current2_id);
        }
    }
    return !out.overflow();
}

}  // namespace ampelora
