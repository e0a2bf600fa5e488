// ampelora-report: opens an experiment file as the program does, lets the
// circuit settle, and prints what the canvas would show.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "files/experiment_file.h"
#include "png_options.h"
#include "report_json.h"
#include "report_table.h"
#include "settle.h"
#include "bench_pass.h"
#include "sweep.h"
#ifdef AMPELORA_WITH_PNG
#include "png_output.h"
#else
#include "png_tool.h"
#endif

namespace {

constexpr char kUsage[] =
    "usage: ampelora-report [--json] [--save OUT.ele] [--png OUT.png [--base DIR] [--scale S] [--labels]] "
    "FILE.ele\n"
    "       ampelora-report [--close SWITCH]... --sweep NAME=FROM:TO:STEPS [--csv] FILE.ele\n"
    "       ampelora-report --bench-pass N FILE.ele\n";

// Exit status 2 marks a wrong command line; a failed load, drawing or save ends with 1.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string save_path;
    std::string png_path;
    std::string base_dir;
    std::string file;
    ampelora::PngOptions png;
    ampelora::SweepOptions sweep;
    bool sweeping = false;
    int bench_pass_count = 0;
    // Options that take a value advance i themselves, so the value is not examined as an option:
    // after --save, even --json is a path.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--save") {
            if (++i >= argc) return usage();
            save_path = argv[i];
        } else if (arg == "--png" || arg == "--base") {
            if (++i >= argc) return usage();
            (arg == "--png" ? png_path : base_dir) = argv[i];
        } else if (arg == "--scale") {
            if (++i >= argc) return usage();
            char* end = nullptr;
            png.scale = std::strtod(argv[i], &end);
            // strtod leaves end at the first character it could not use, so 2x is refused. Empty
            // text gives 0, which is below the minimum. The range test is negated as a whole
            // because NaN fails both comparisons and would slip past a plain "below minimum or
            // above maximum" test.
            if (*end != '\0' || !(png.scale >= ampelora::kMinPngScale && png.scale <= ampelora::kMaxPngScale)) return usage();
        } else if (arg == "--labels") {
            png.labels = true;
        } else if (arg == "--sweep") {
            if (++i >= argc) return usage();
            const auto request = ampelora::parse_sweep(argv[i]);
            if (!request) return usage();
            sweep.request = *request;
            sweeping = true;
        } else if (arg == "--close") {
            if (++i >= argc) return usage();
            sweep.close.push_back(argv[i]);
        } else if (arg == "--csv") {
            sweep.csv = true;
        } else if (arg == "--bench-pass") {
            // atoi gives 0 for text without a leading number, so that is refused together with
            // zero and negative counts.
            if (++i >= argc || (bench_pass_count = std::atoi(argv[i])) <= 0) return usage();
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone - is too short for this branch and is taken as the file name.
            return usage();
        } else if (file.empty()) {
            file = arg;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    // Checked after the loop because options may come in any order: --csv ahead of --sweep is
    // fine.
    if (!sweeping && (sweep.csv || !sweep.close.empty())) return usage();
    // Compares with the defaults, so an explicit --scale 1 passes without --png.
    if (png_path.empty() && (png.scale != 1 || png.labels)) return usage();
#ifndef AMPELORA_WITH_PNG
    // argv goes on unchanged, so the other program parses it anew; coming back at all means that
    // the start failed.
    if (!png_path.empty()) return ampelora::run_png_tool(argv);
#endif

    using namespace ampelora;
    auto circuit = std::make_unique<Circuit>();
    const LoadResult loaded = load_experiment(*circuit, file);
    if (!loaded.ok) {
        std::fprintf(stderr, "%s\n", loaded.message.c_str());
        return 1;
    }
    // The sweep gets the circuit as loaded, before any pass has run on it here.
    if (sweeping) return run_sweep(*circuit, sweep, std::cout, std::cerr);
    Simulation sim;
    SilentSound sound;
    SettledExperiment settled;
    if (png_path.empty()) {
        settled = settle(*circuit, sim, sound);
    } else {
#ifdef AMPELORA_WITH_PNG
        if (const auto error = settle_and_draw(*circuit, sim, sound, base_dir, png_path, png, settled)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
#endif
    }
    // Timing starts from the circuit that settling left behind, and the run ends before --save or
    // a report.
    if (bench_pass_count > 0) {
        std::cout << bench_passes(*circuit, sim, sound, bench_pass_count);
        return 0;
    }
    // Saving comes after the passes, so the file gets the circuit as they left it.
    if (!save_path.empty()) {
        if (const auto error = save_experiment(*circuit, save_path)) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
    }
    if (json)
        std::cout << report_json(*circuit, settled).dump() << '\n';
    else
        std::cout << report_table(*circuit, settled);
    return 0;
}
