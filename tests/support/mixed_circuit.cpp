/*
 * Grows a random series-parallel tree first, adding up the unknowns each new element and its wires
 * will cost, and only then places and wires it. Growth stops at the first element that would
 * exceed the target, and second wires beside existing ones fill the gap. Every random choice comes
 * from one generator in a fixed order, so adding or moving a draw changes the circuit a seed
 * gives. A separate routine then alternates solver passes and state rules until the circuit comes
 * to rest or the pass limit is met.
 */
#include "mixed_circuit.h"

#include <random>
#include <utility>
#include <vector>

#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/wiring.h"
#include "solver/pass.h"
#include "solver/response.h"
#include "support/circuit_builder.h"

namespace ampelora {

namespace {

struct LeafKind {
    int kind;
    int unknowns;  // three per branch plus the internal wires
    int weight;
};

// The weights add up to 27, so a resistor is drawn about 6 times in 27.
constexpr LeafKind kLeaves[] = {
    {kResistor, 3, 6},       {kLamp, 3, 3},        {kSpstSwitch, 3, 3}, {kSpdtSwitch, 7, 3},
    {kResistanceWire, 3, 2}, {kResistanceBox, 3, 2}, {kFuse, 3, 2},     {kRheostat, 15, 2},
    {kVoltmeter, 7, 2},      {kAmmeter, 7, 2},
};
constexpr int kSources[] = {kDryCell, kStorageBattery, kDryBatteryPack, kStorageBatteryPack, kNineVoltBattery};

// A series-parallel tree: a leaf is one element, the others join their
// children in series or in parallel.
struct Node {
    enum Type { kLeaf, kSeries, kParallel } type = kLeaf;
    int kind = 0;
    // Indices into nodes_: none for a leaf, two otherwise.
    std::vector<int> children;
};

class Grower {
public:
    Grower(Circuit& c, std::uint32_t seed) : c_(c), rng_(seed) {}

    int build(int unknowns) {
        const int source = kSources[pick(std::size(kSources))];
        const int source_index = place(source).index;
        // The source and the two wires that close the loop through the network.
        int count = 3 + 2;
        nodes_.push_back({Node::kLeaf, kResistor, {}});
        count += 3;
        int total_weight = 0;
        for (const LeafKind& l : kLeaves) total_weight += l.weight;
        while (true) {
            int w = pick(static_cast<std::size_t>(total_weight));
            // Walks the table by weight: a draw of 7 passes the resistor's 6, leaving 1, which is
            // below the lamp's 3, so a lamp is taken.
            const LeafKind* leaf = kLeaves;
            while (w >= leaf->weight) w -= (leaf++)->weight;
            // Voltmeters watch an element; the rest go either way.
            const bool parallel = leaf->kind == kVoltmeter || pick(5) < 2;
            // realize draws one wire for a series pair and two for a parallel one.
            const int cost = leaf->unknowns + (parallel ? 2 : 1);
            if (count + cost > unknowns) break;
            count += cost;
            grow(leaf->kind, parallel);
        }
        Ends root = realize(0);
        const TwoObjRecord& s = c_.two_obj[source_index];
        wire(s.term2_id, root.t1);
        wire(root.t2, s.term1_id);
        // The rest as second wires beside wires already drawn.
        while (unknown_count(c_) < unknowns && !wires_.empty()) {
            const auto [a, b] = wires_[pick(wires_.size())];
            if (add_wire(c_, a, b, {}) < 0) break;
        }
        return unknown_count(c_);
    }

private:
    // Gives 0 to n - 1, so n must not be 0. A plain remainder keeps the draws for a seed the same
    // on every standard library, which the standard's distributions do not promise.
    int pick(std::size_t n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    // A random leaf becomes a pair of itself and a new element.
    void grow(int kind, bool parallel) {
        std::vector<int> leaves;
        for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
            if (nodes_[i].type == Node::kLeaf) leaves.push_back(i);
        const int at = leaves[pick(leaves.size())];
        const int old_kind = nodes_[at].kind;
        nodes_.push_back({Node::kLeaf, old_kind, {}});
        nodes_.push_back({Node::kLeaf, kind, {}});
        const int n = static_cast<int>(nodes_.size());
        // Taken after both push_backs, which may move the nodes. Reusing the slot keeps the root
        // at 0 and the parent's child index valid.
        Node& joined = nodes_[at];
        joined.type = parallel ? Node::kParallel : Node::kSeries;
        joined.kind = 0;
        joined.children = pick(2) ? std::vector<int>{n - 2, n - 1} : std::vector<int>{n - 1, n - 2};
    }

    PlacementResult place(int kind) {
        const int slot = placed_++;
        // Nine columns by ten rows: slot 10 lands at (200, 125), and slot 90 is back on slot 0's
        // place.
        return place_element(c_, kind, 70 + 130 * (slot % 9), 50 + 75 * (slot / 9 % 10));
    }

    void wire(int a, int b) {
        // Refused wires are not recorded, since build doubles only wires that were drawn.
        if (add_wire(c_, a, b, {}) >= 0) wires_.emplace_back(a, b);
    }

    // Places the subtree and returns the two terminals it is reached by.
    Ends realize(int index) {
        const Node node = nodes_[index];
        if (node.type == Node::kLeaf) return place_leaf(node.kind);
        Ends first = realize(node.children[0]);
        Ends second = realize(node.children[1]);
        if (node.type == Node::kSeries) {
            wire(first.t2, second.t1);
            return {first.t1, second.t2};
        }
        wire(first.t1, second.t1);
        wire(first.t2, second.t2);
        // The two wires join the children at both ends, so the first's terminals stand for the
        // pair.
        return first;
    }

    Ends place_leaf(int kind) {
        const PlacementResult p = place(kind);
        switch (kind) {
            case kSpdtSwitch: {
                DdszkgRecord& s = c_.ddszkg[p.index];
                s.position = pick(3);
                return {s.pole_id, pick(2) ? s.throw1_id : s.throw2_id};
            }
            case kRheostat: {
                HdbzqRecord& h = c_.hdbzq[p.index];
                h.slider = pick(11) / 10.0;
                // A to the slider's bar end, or across the whole coil.
                return {h.seg[2].end_a_id, pick(2) ? h.seg[1].end_b_id : h.seg[3].end_b_id};
            }
            case kVoltmeter:
            case kAmmeter: {
                const MeterRecord& m = kind == kVoltmeter ? c_.vbiao[p.index] : c_.abiao[p.index];
                return {m.neg_id, pick(2) ? m.tap_id : m.end_id};
            }
            default: {
                TwoObjRecord& t = c_.two_obj[p.index];
                // About one switch in three starts open, and one fuse in four gets the low limit
                // of 0.05.
                if (kind == kSpstSwitch) t.open = pick(3) == 0;
                if (kind == kResistor) t.r = kResistances[pick(std::size(kResistances))];
                if (kind == kFuse) fuse_max_current(t) = pick(4) == 0 ? 0.05 : 3;
                return {t.term1_id, t.term2_id};
            }
        }
    }

    static constexpr double kResistances[] = {1, 2, 2.2, 3.3, 4.7, 5, 10, 15, 20, 22, 47, 50, 100, 0.5, 6.8, 12};

    Circuit& c_;
    std::mt19937 rng_;
    std::vector<Node> nodes_;
    std::vector<std::pair<int, int>> wires_;
    int placed_ = 0;
};

}  // namespace

int build_mixed_circuit(Circuit& c, std::uint32_t seed, int unknowns) { return Grower(c, seed).build(unknowns); }

void settle_circuit(Circuit& c, Simulation& sim) {
    SilentSound sound;
    // The first pass runs even when nothing is pending; later ones need resolve_pending still set
    // after the rules.
    for (int pass = 0; pass < 10 && (pass == 0 || sim.resolve_pending); ++pass) {
        sim.doing(c);
        apply_state_rules(c, sim.resolve_pending, sound);
    }
}

}  // namespace ampelora
