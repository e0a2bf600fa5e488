/*
 * Spreads one solution vector over the circuit's tables. Wires and branches take their values
 * straight from their own columns of the vector. The element records then find theirs by matching
 * ids against the branches, so the branches have to be filled first. A field whose id matches no
 * branch keeps the value it had.
 */
#include "solver/readout.h"

#include <cmath>

#include "model/kinds.h"

namespace ampelora {

// Null stands both for a kind that is not found and for one without a warning text.
const char* short_circuit_message(int kind) {
    const KindInfo* k = find_kind(kind);
    // The table's texts are literals, so their data ends in a terminator.
    return k && !k->short_circuit.empty() ? k->short_circuit.data() : nullptr;
}

namespace {

// Each lookup walks every branch and takes every match: with unique ids it
// finds the element's own branch; with duplicated ids (a damaged file) the
// last match wins.
void potential_a(const BranchList& br, int nb, int id, double& out) {
    for (int b = 0; b < nb; ++b)
        if (br[b].node_a == id) out = br[b].v_a;
}

void potential_b(const BranchList& br, int nb, int id, double& out) {
    for (int b = 0; b < nb; ++b)
        if (br[b].node_b == id) out = br[b].v_b;
}

void current_of(const BranchList& br, int nb, int id, double& out) {
    for (int b = 0; b < nb; ++b)
        if (br[b].current_id == id) out = br[b].i;
}

}  // namespace

void read_out(Circuit& c, BranchList& branches, const EquationSystem& eq,
              std::vector<const char*>& warnings) {
    const auto& x = eq.eq_solution;
    // Temporary wires get a current too, since a pass unties them only after the read-out.
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) c.dianxian[w].current = x[c.dianxian[w].unknown];
    int nb = 0;
    // The capacity is tested first, so a full list is not read past its end.
    while (nb < kBranchCapacity && branches[nb].used) {
        BranchRecord& b = branches[nb++];
        b.v_a = x[b.col_a];
        b.v_b = x[b.col_b];
        b.i = x[b.col_i];
        b.v_ab = b.v_a - b.v_b;
    }
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        TwoObjRecord& t = c.two_obj[i];
        // One walk fills all three fields, with the last match winning as in the lookups.
        for (int b = 0; b < nb; ++b) {
            const BranchRecord& br = branches[b];
            if (br.current_id == t.current_id) t.current = br.i;
            if (br.node_a == t.term1_id) t.v_term1 = br.v_a;
            if (br.node_b == t.term2_id) t.v_term2 = br.v_b;
        }
        const char* message = short_circuit_message(t.kind);
        // An ideal 1.5 V source across a single 1e-80 ohm wire would carry 1.5e80 A, far beyond
        // the limit of 1e10.
        if (message != nullptr && std::fabs(t.current) > kShortCircuitCurrent) warnings.push_back(message);
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) {
        DdszkgRecord& s = c.ddszkg[i];
        // The lookup follows the end an id takes in its branch: throw1 and pole2 are a ends, pole
        // and throw2 are b ends.
        potential_a(branches, nb, s.throw1_id, s.v_throw1);
        potential_b(branches, nb, s.pole_id, s.v_pole);
        potential_a(branches, nb, s.pole2_id, s.v_pole2);
        potential_b(branches, nb, s.throw2_id, s.v_throw2);
    }
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) {
        DcjdqRecord& d = c.dcjdq[i];
        current_of(branches, nb, d.coil_current_id, d.coil_current);
        potential_a(branches, nb, d.coil1_id, d.v_coil1);
        potential_b(branches, nb, d.coil2_id, d.v_coil2);
        potential_a(branches, nb, d.contact1_id, d.v_contact1);
        potential_b(branches, nb, d.contact2_id, d.v_contact2);
    }
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        HdbzqRecord& h = c.hdbzq[i];
        for (int k = 0; k < 4; ++k) {
            potential_a(branches, nb, h.seg[k].end_a_id, h.seg_v[k].v_a);
            potential_b(branches, nb, h.seg[k].end_b_id, h.seg_v[k].v_b);
        }
    }
    for (auto* table : {&c.vbiao, &c.abiao}) {
        for (int i = 0, n = first_free(*table); i < n; ++i) {
            MeterRecord& m = (*table)[i];
            potential_a(branches, nb, m.neg_id, m.v_neg);
            potential_b(branches, nb, m.inner_id, m.v_inner);
            potential_a(branches, nb, m.tap_id, m.v_tap);
            potential_b(branches, nb, m.end_id, m.v_end);
        }
    }
}

}  // namespace ampelora
