// Seeds for the fuzzers: experiments with tables at their capacity, so that
// mutation starts from the largest files the reader takes, and not only
// from the small ones in tests/corpus.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/wiring.h"

using namespace ampelora;

namespace {

// Places `kind` until its table refuses, then fills the records placement
// leaves out by copying the last one (the reader takes them all).
template <class Table>
void fill(Circuit& c, Table& table, int kind) {
    for (int i = 0; place_element(c, kind, 60 + (i % 20) * 60, 60 + (i / 20) * 50).placed; ++i) {
    }
    for (int i = first_free(table); i > 0 && i < static_cast<int>(table.size()); ++i) table[i] = table[i - 1];
}

// User wires between the first two terminals until the wire table is full,
// every fifth one with the most bend points a file may hold.
void fill_wires(Circuit& c) {
    if (first_free(c.two_obj) == 0) place_element(c, kResistor, 200, 200);
    const TwoObjRecord& r = c.two_obj[0];
    std::vector<Point> bends;
    for (int k = 0; k < 99; ++k) bends.push_back({100 + 10 * k, 400 + (k % 2) * 30});
    for (int n = 0; add_wire(c, r.term1_id, r.term2_id, n % 5 == 0 ? bends : std::vector<Point>{}) >= 0; ++n) {
    }
    for (int i = first_free(c.dianxian); i > 0 && i < kDianxianCapacity; ++i) {
        c.dianxian[i] = c.dianxian[i - 1];
        c.dianxian[i].point_count = i % 2 ? 100 : 0;
    }
}

bool write(const std::string& dir, const char* name, const Circuit& c) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << experiment_bytes(c);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    {
        auto c = std::make_unique<Circuit>();
        int k = 0;
        for (const KindInfo& kind : all_kinds())
            if (kind.table == TableId::TwoObj && k++ % 2 == 0) fill(*c, c->two_obj, kind.code);
        ok &= write(dir, "capacity_two_obj.ele", *c);
    }
    {
        auto c = std::make_unique<Circuit>();
        fill(*c, c->hdbzq, kRheostat);
        fill(*c, c->ddszkg, kSpdtSwitch);
        fill(*c, c->dcjdq, kRelay);
        fill(*c, c->vbiao, kVoltmeter);
        ok &= write(dir, "capacity_multi_terminal.ele", *c);
    }
    {
        auto c = std::make_unique<Circuit>();
        fill(*c, c->abiao, kAmmeter);
        fill(*c, c->vbiao, kVoltmeter);
        ok &= write(dir, "capacity_meters.ele", *c);
    }
    {
        auto c = std::make_unique<Circuit>();
        fill_wires(*c);
        ok &= write(dir, "capacity_wires.ele", *c);
    }
    {
        auto c = std::make_unique<Circuit>();
        fill(*c, c->two_obj, kLamp);
        fill(*c, c->hdbzq, kRheostat);
        fill(*c, c->dcjdq, kRelay);
        fill_wires(*c);
        ok &= write(dir, "capacity_everything.ele", *c);
    }
    return ok ? 0 : 1;
}
