// The full redraw of the largest circuit the tables hold: 198 two-terminal
// elements of every kind, 49 rheostats, SPDT switches and relays, 50
// pointer voltmeters and ammeters, 497 user wires with 4 bend points each,
// current arrows on. Pictures from the build's run folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "heap_counter.h"
#include "render/circuit_renderer.h"
#include "solver/pass.h"
#include "support/mixed_circuit.h"

namespace ampelora {
namespace {

// Wires between near terminals with square corners, as drawn by hand, or
// (diagonal) with bend points anywhere on the canvas: a worst case of long
// slanted strokes that no real drawing comes near.
std::unique_ptr<Circuit> largest_circuit(bool diagonal) {
    auto c = std::make_unique<Circuit>();
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> xs(70, 1130), ys(60, 740);
    std::vector<int> two_terminal;
    for (const KindInfo& k : all_kinds())
        if (k.table == TableId::TwoObj) two_terminal.push_back(k.code);
    for (int i = 0; i < kPlaceLimitLarge; ++i) {
        const int index = place_element(*c, two_terminal[i % two_terminal.size()], xs(rng), ys(rng)).index;
        TwoObjRecord& t = c->two_obj[index];
        t.v_term2 = 0.5 + i % 7;
        t.current = 0.01 * (i % 13);
        if (t.kind == kFuse) fuse_max_current(t) = 100;  // the fuses stay intact
    }
    const auto place_many = [&](int kind, int count) {
        for (int i = 0; i < count; ++i) place_element(*c, kind, xs(rng), ys(rng));
    };
    // The wire limit of multi-branch placements does not matter here: the
    // wire table is rewritten below.
    for (int i = 0; i < kPlaceLimitSmall; ++i) {
        for (int kind : {kRheostat, kSpdtSwitch, kRelay}) {
            for (auto& w : c->dianxian) w.state = kWireFree;
            place_many(kind, 1);
        }
    }
    for (auto& w : c->dianxian) w.state = kWireFree;
    for (int i = 0; i < 50; ++i) {
        for (int kind : {kVoltmeter, kAmmeter}) {
            for (auto& w : c->dianxian) w.state = kWireFree;
            place_many(kind, 1);
        }
    }
    for (int i = 0; i < 50; ++i) {
        c->vbiao[i].v_inner = 0.05 * i;
        c->abiao[i].v_end = 0.05e-8 * i;
    }
    for (int i = 0; i < kPlaceLimitSmall; ++i) {
        c->hdbzq[i].slider = 0.02 * i;
        c->ddszkg[i].position = i % 3;
        c->dcjdq[i].coil_current = i % 2 ? 1.0 : 0.0;
    }

    std::vector<Terminal> terminals;
    for_each_terminal(*c, [&](const Terminal& t) {
        terminals.push_back(t);
        return false;
    });
    std::uniform_int_distribution<std::size_t> pick(0, terminals.size() - 1);
    for (int w = 0; w < 497; ++w) {
        DianxianRecord& r = c->dianxian[w];
        r = DianxianRecord{};
        r.color = 0x804000;
        const Terminal a = terminals[pick(rng)];
        Terminal b = terminals[pick(rng)];
        if (diagonal) {
            for (int k = 0; k < 4; ++k) r.points[k] = Point{xs(rng), ys(rng)};
        } else {
            // A near terminal, reached the way a user routes: down, across,
            // along, across again.
            for (int tries = 0; tries < 50; ++tries) {
                b = terminals[pick(rng)];
                if (std::abs(b.position.x - a.position.x) < 200 && std::abs(b.position.y - a.position.y) < 150) break;
            }
            const int drop = 15 + w % 20;
            const int mid = (a.position.x + b.position.x) / 2;
            r.points[0] = Point{a.position.x, a.position.y + drop};
            r.points[1] = Point{mid, a.position.y + drop};
            r.points[2] = Point{mid, b.position.y + drop};
            r.points[3] = Point{b.position.x, b.position.y + drop};
        }
        r.end_a_id = a.id;
        r.end_b_id = b.id;
        r.point_count = 4;
        r.state = kWireUser;
        r.current_id = c->new_id();
        r.current = w % 2 ? 0.25 : -0.25;
    }
    for (int w = 497; w < kDianxianCapacity; ++w) c->dianxian[w].state = kWireFree;
    return c;
}

struct Fixture {
    Fixture() {
#ifdef AMPELORA_RUN_DIR
        if (const auto error = pictures.load_picture_set(AMPELORA_RUN_DIR)) std::fprintf(stderr, "%s\n", error->c_str());
#endif
    }
    PictureSet pictures;
    LampPictures lamps = LampPictures::from_resources();
};

void BM_FullRedrawOfTheLargestCircuit(benchmark::State& state) {
    static Fixture fixture;
    auto c = largest_circuit(state.range(2) != 0);
    CircuitRenderer renderer(fixture.pictures, fixture.lamps);
    ViewState view;
    view.show_current_direction = static_cast<int>(state.range(1));
    if (state.range(0) == 0)
        for (auto& w : c->dianxian) w.state = kWireFree;
    SilentSound sound;
    int pending = 0;
    // Scale in quarters: 4 is the canvas as written, 8 a screen at twice the
    // pixels (or 200 % zoom), drawn from the vector pictures.
    const double scale = state.range(3) / 4.0;
    QImage canvas(static_cast<int>(1200 * scale), static_cast<int>(800 * scale), QImage::Format_RGB32);
    const DeviceMap map{scale, {}};
    // The pictures at that scale are made by the first redraw.
    renderer.Draw_obj(canvas, Scene{*c, view, pending, sound, map});
    for (auto _ : state) {
        renderer.Draw_obj(canvas, Scene{*c, view, pending, sound, map});
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["two_obj"] = first_free(c->two_obj);
    state.counters["wires"] = first_free(c->dianxian);
}
// Args: wires drawn, arrows on, diagonal wires, scale in quarters. The goals
// are for {1, 1, 0, 4} and {1, 1, 0, 8} (16 ms).
BENCHMARK(BM_FullRedrawOfTheLargestCircuit)
    ->ArgNames({"wires", "arrows", "diagonal", "quarters"})
    ->Args({1, 1, 0, 4})
    ->Args({1, 0, 0, 4})
    ->Args({0, 0, 0, 4})
    ->Args({1, 1, 1, 4})
    ->Args({1, 1, 0, 6})
    ->Args({1, 1, 0, 8})
    ->Args({1, 0, 0, 8})
    ->Args({0, 0, 0, 8})
    ->Unit(benchmark::kMillisecond);

// The frame a slider drag costs on a near-limit circuit of the mixed
// family: the drag pass with the slider one step further, then the full
// redraw, which applies the state rules.
void BM_DragFrameOfMixedCircuit(benchmark::State& state) {
    static Fixture fixture;
    auto c = std::make_unique<Circuit>();
    build_mixed_circuit(*c, static_cast<std::uint32_t>(state.range(0)), static_cast<int>(state.range(1)));
    CircuitRenderer renderer(fixture.pictures, fixture.lamps);
    const ViewState view;
    SilentSound sound;
    Simulation sim;
    QImage canvas(1200, 800, QImage::Format_RGB32);
    const auto frame = [&] { renderer.Draw_obj(canvas, Scene{*c, view, sim.resolve_pending, sound}); };
    sim.doing(*c);
    frame();
    for (int k = 0; k < 100 && sim.resolve_pending; ++k) {
        sim.doing(*c);
        frame();
    }
    const bool has_rheostat = first_free(c->hdbzq) > 0;
    long step = 0;
    const HeapCalls before = heap_calls();
    for (auto _ : state) {
        if (has_rheostat) c->hdbzq[0].slider = 0.1 + 0.8 * static_cast<double>(step++ % 64) / 64;
        sim.drag_pass(*c);
        frame();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    const HeapCalls after = heap_calls();
    const auto per_frame = [&](long n) {
        return benchmark::Counter(static_cast<double>(n) / static_cast<double>(state.iterations()));
    };
    state.counters["unknowns"] = sim.equations().eq_rows;
    state.counters["new/frame"] = per_frame(after.news - before.news);
    state.counters["malloc/frame"] = per_frame(after.mallocs - before.mallocs);
}
BENCHMARK(BM_DragFrameOfMixedCircuit)
    ->ArgNames({"seed", "unknowns"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {420, 460, 497, 499}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampelora
