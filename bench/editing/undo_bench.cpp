// Undo and redo against one pass with its redraw, on the large benchmark
// shapes (about 496 unknowns each): an undo restores the tables, then runs
// that same pass and redraw, so the two should differ by the restore only.
// Also the cost of taking a step and the memory one step holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editing/editor.h"
#include "solver/response.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

struct QuietShell : EditorShell {
    void show_message(const std::string&) override {}
    void show_warning(const std::string&) override {}
    void canvas_changed() override {}
    void open_properties(int, int) override {}
    void tool_reset() override {}
    void context_menu(Point) override {}
    int swatch_color() const override { return 8404992; }
};

#ifndef AMPELORA_RUN_DIR
#define AMPELORA_RUN_DIR "."
#endif

// A settled shape on a bench, and one step (the first element moved).
struct Lab {
    explicit Lab(int shape) : bench(shell, sound, AMPELORA_RUN_DIR), editor(bench) {
        bench.load_picture_set();
        build_benchmark_shape(bench.circuit(), shape, true);
        bench.doing();
        for (int k = 0; k < 100 && bench.simulation().resolve_pending == 1; ++k) bench.doing();
        bench.history().start(bench.circuit());
        bench.circuit().two_obj[0].x += 10;
        bench.history().commit(bench.circuit());
    }
    QuietShell shell;
    SilentSound sound;
    Workbench bench;
    Editor editor;
};

void BM_PassAndRedraw(benchmark::State& state) {
    Lab lab(static_cast<int>(state.range(0)));
    for (auto _ : state) lab.bench.doing();
    state.SetLabel(benchmark_shape_name(static_cast<int>(state.range(0))));
}

// Undo and redo in turn: each is the restore, the pass and the redraw.
void BM_UndoOrRedo(benchmark::State& state) {
    Lab lab(static_cast<int>(state.range(0)));
    bool back = true;
    for (auto _ : state) {
        back ? lab.editor.undo() : lab.editor.redo();
        back = !back;
    }
    state.SetLabel(benchmark_shape_name(static_cast<int>(state.range(0))));
}

// The restore alone, without the pass and the redraw that follow it.
void BM_RestoreOnly(benchmark::State& state) {
    Lab lab(static_cast<int>(state.range(0)));
    bool back = true;
    for (auto _ : state) {
        back ? lab.bench.history().undo(lab.bench.circuit()) : lab.bench.history().redo(lab.bench.circuit());
        back = !back;
    }
    state.SetLabel(benchmark_shape_name(static_cast<int>(state.range(0))));
}

// Taking a step after a move: the snapshot that shares all but one record.
void BM_StepAfterAMove(benchmark::State& state) {
    Lab lab(static_cast<int>(state.range(0)));
    const std::size_t before = lab.bench.history().bytes();
    int steps = 0;
    for (auto _ : state) {
        lab.bench.circuit().two_obj[1].x += 1;
        lab.bench.history().commit(lab.bench.circuit());
        ++steps;
    }
    const std::size_t kept = lab.bench.history().undo_steps();
    state.counters["bytes/step"] =
        static_cast<double>(lab.bench.history().bytes() - before) / static_cast<double>(std::min<std::size_t>(kept, steps));
    state.SetLabel(benchmark_shape_name(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_PassAndRedraw)->DenseRange(0, kBenchmarkShapes - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoOrRedo)->DenseRange(0, kBenchmarkShapes - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreOnly)->DenseRange(0, kBenchmarkShapes - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepAfterAMove)->DenseRange(0, kBenchmarkShapes - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ampelora
