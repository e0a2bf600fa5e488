// ampelora-spice-netlist FILE.ele: the settled experiment's network as a
// SPICE netlist for an operating-point run, only to time a general circuit
// simulator on the same circuit as the report tool. Every branch becomes a
// voltage source in series with its resistance, every wire a resistance of
// its own; the reference node is ground.
#include <cstdio>
#include <memory>

#include "files/experiment_file.h"
#include "model/tables.h"
#include "solver/pass.h"
#include "solver/response.h"

int main(int argc, char** argv) {
    using namespace ampelora;
    if (argc != 2) {
        std::fputs("usage: ampelora-spice-netlist FILE.ele\n", stderr);
        return 2;
    }
    auto c = std::make_unique<Circuit>();
    const LoadResult loaded = load_experiment(*c, argv[1]);
    if (!loaded.ok) {
        std::fprintf(stderr, "%s\n", loaded.message.c_str());
        return 1;
    }
    Simulation sim;
    SilentSound sound;
    sim.doing(*c);
    apply_state_rules(*c, sim.resolve_pending, sound);
    for (int k = 0; k < 100 && sim.resolve_pending; ++k) {
        sim.doing(*c);
        apply_state_rules(*c, sim.resolve_pending, sound);
    }
    const BranchList& branches = sim.branch_list();
    if (!branches[0].used) return 1;
    const int ground = branches[0].node_a;
    const auto node = [&](int id) { return id == ground ? std::string("0") : "n" + std::to_string(id); };
    std::printf("* %s\n", argv[1]);
    for (int b = 0; b < kBranchCapacity && branches[b].used; ++b) {
        const BranchRecord& br = branches[b];
        // v_a - v_b - r i = e: a source of e from node_a to an inner node,
        // then the resistance.
        const std::string inner = "m" + std::to_string(b);
        std::printf("V%d %s %s DC %.17g\n", b, node(br.node_a).c_str(), inner.c_str(), br.e);
        if (br.r != 0)
            std::printf("R%d %s %s %.17g\n", b, inner.c_str(), node(br.node_b).c_str(), br.r);
        else
            std::printf("VZ%d %s %s DC 0\n", b, inner.c_str(), node(br.node_b).c_str());
    }
    for (int w = 0, n = first_free(c->dianxian); w < n; ++w)
        std::printf("RW%d %s %s 1e-80\n", w, node(c->dianxian[w].end_a_id).c_str(),
                    node(c->dianxian[w].end_b_id).c_str());
    std::puts(".op\n.end");
    return 0;
}
