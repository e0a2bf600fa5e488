/*
 * Searches depth first along the wires from each branch after branch 0 and, where that leads to no
 * end of branch 0, adds a temporary wire from branch 0's node_a to that branch's node_a. The new
 * wire sits in the same table the search reads, so later branches of that part can reach branch 0
 * through it.
 */
#include "literal_tying.h"

namespace ampelora {

namespace {

int connected(const Circuit& c, BranchList& br, int b) {
    if (!br[0].used) return 0;
    if (br[b].visited) return 0;
    // Marked before the search goes deeper, so a ring of wires ends instead of recursing forever.
    br[b].visited = 1;
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) {
        const DianxianRecord& wire = c.dianxian[w];
        const int cases[4][2] = {{wire.end_a_id == br[b].node_a, wire.end_b_id},
                                 {wire.end_b_id == br[b].node_a, wire.end_a_id},
                                 {wire.end_a_id == br[b].node_b, wire.end_b_id},
                                 {wire.end_b_id == br[b].node_b, wire.end_a_id}};
        for (const auto& k : cases) {
            if (!k[0]) continue;
            const int other = k[1];
            if (other == br[0].node_a || other == br[0].node_b) return 1;
            for (int j = 0; j < kBranchCapacity && br[j].used; ++j) {
                if (br[j].node_a == other || br[j].node_b == other) {
                    if (connected(c, br, j)) return 1;
                    break;
                }
            }
        }
    }
    return 0;
}

}  // namespace

void literal_tie(Circuit& c, BranchList& br) {
    if (!br[0].used) return;
    for (int i = 1; i < kBranchCapacity && br[i].used; ++i) {
        // Marks left by the previous search would cut this one short.
        for (int j = 0; j < kBranchCapacity && br[j].used; ++j) br[j].visited = 0;
        if (connected(c, br, i)) continue;
        const int w = first_free(c.dianxian);
        if (w >= kDianxianCapacity) continue;
        DianxianRecord& t = c.dianxian[w];
        t.state = kWireTemporary;
        t.end_a_id = br[0].node_a;
        t.end_b_id = br[i].node_a;
        t.current_id = c.new_id();
    }
}

}  // namespace ampelora
