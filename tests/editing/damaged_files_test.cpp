// Damaged experiment files, opened and then edited at random: whatever the
// reader takes in as it stands (unknown kinds, free records between used
// ones, coordinates near the int limits, stray ids), no editing command may
// crash, overflow or step outside a table. make test runs this under the
// address and undefined-behaviour sanitizers.
#include <random>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "editing/hit_tests.h"
#include "files/experiment_file.h"
#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/terminals.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

// Properties must only ever reach a dialog for a record in use.
struct CheckingShell : RecordingShell {
    const Circuit* circuit = nullptr;
    int stale_dialogs = 0;
    void open_properties(int kind, int index) override {
        RecordingShell::open_properties(kind, index);
        if (!element_in_use(*circuit, kind, index)) ++stale_dialogs;
    }
};

std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(bytes.substr(from, at - from));
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// Values that meet the edge of some rule: kinds of every table and none,
// in-use flags, table capacities, bend point limits, the int limits.
const char* const kSharpValues[] = {"0",   "1",   "-1",  "2",    "3",   "7",   "8",          "12",
                                    "41",  "49",  "50",  "71",   "81",  "99",  "100",        "101",
                                    "199", "200", "498", "500",  "1200", "-5", "2147483647", "-2147483648",
                                    "2147483600", "-2147483600"};

bool numeric(const std::string& line) {
    return !line.empty() && line.find_first_not_of("-0123456789.E") == std::string::npos;
}

// Mostly numbers replaced in place, so the reader still takes the file;
// now and then a line dropped, doubled or the file cut short.
std::string damage(const std::string& bytes, std::mt19937& rng) {
    std::vector<std::string> lines = split_lines(bytes);
    const int edits = 1 + static_cast<int>(rng() % 12);
    for (int e = 0; e < edits && lines.size() > 2; ++e) {
        const std::size_t at = 1 + rng() % (lines.size() - 1);
        switch (rng() % 48) {
            case 0: lines.erase(lines.begin() + at); break;
            case 1: lines.insert(lines.begin() + at, lines[rng() % lines.size()]); break;
            case 2: lines.resize(at); break;
            case 3: lines[at] = rng() % 2 ? "1E300" : "nan"; break;
            default:
                if (!numeric(lines[at])) break;
                lines[at] = rng() % 3 ? kSharpValues[rng() % std::size(kSharpValues)]
                                      : std::to_string(static_cast<int>(rng()));
                break;
        }
    }
    return join_lines(lines);
}

class DamagedFiles : public ::testing::Test {
protected:
    DamagedFiles() : bench(shell, sound, AMPELORA_RUN_DIR), editor(bench) {
        shell.circuit = &bench.circuit();
        bench.load_picture_set();
    }

    // A point where something is: an element's centre, a terminal, a bend
    // point or a slider, give or take a few pixels; else anywhere.
    Point somewhere(std::mt19937& rng) {
        const Circuit& c = bench.circuit();
        std::vector<Point> targets;
        for (const ElementHit& e : elements_in_grab_order(c, BoxUse::Grab)) targets.push_back(e.centre);
        for_each_terminal(c, [&](const Terminal& t) {
            targets.push_back(t.position);
            return false;
        });
        for (int w = 0, n = first_free(c.dianxian); w < n; ++w)
            for (int k = 0; k < std::min(c.dianxian[w].point_count, 100); ++k)
                targets.push_back(clip_point(c.dianxian[w].points[k]));
        for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
            const HdbzqRecord& h = c.hdbzq[i];
            targets.push_back(offset_point(h.x, h.y, static_cast<long long>(60 * h.slider) - 31, -13));
        }
        // The mouse stays near the screen, however far a record lies.
        std::erase_if(targets, [](Point p) { return p.x < -2000 || p.x > 4000 || p.y < -2000 || p.y > 4000; });
        const int jitter = static_cast<int>(rng() % 9) - 4;
        if (!targets.empty() && rng() % 4 != 0) {
            const Point p = targets[rng() % targets.size()];
            return {p.x + jitter, p.y - jitter};
        }
        return {static_cast<int>(rng() % 1500) - 100, static_cast<int>(rng() % 1200) - 100};
    }

    void random_command(std::mt19937& rng) {
        const Point p = somewhere(rng);
        const MouseButton buttons[] = {MouseButton::Left, MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        Circuit& c = bench.circuit();
        switch (rng() % 12) {
            case 0:
            case 1: editor.press(buttons[rng() % 4], p.x, p.y); break;
            case 2:
            case 3: editor.move(p.x, p.y); break;
            case 4: editor.release(buttons[rng() % 4], p.x, p.y); break;
            case 5: editor.double_click(); break;
            case 6: editor.delete_selection(); break;
            case 7: editor.repair(); break;
            case 8: editor.properties(); break;
            case 9: {  // a slider grabbed and moved
                editor.press(MouseButton::Left, p.x, p.y);
                editor.move(p.x + static_cast<int>(rng() % 81) - 40, p.y);
                editor.release(MouseButton::Left, p.x, p.y);
                break;
            }
            case 10: bench.Timer1Timer(); break;
            default:
                c.current_tool = all_kinds()[rng() % all_kinds().size()].code;
                editor.press(MouseButton::Left, p.x, p.y);
                editor.release(MouseButton::Left, p.x, p.y);
                break;
        }
    }

    CheckingShell shell;
    SilentSound sound;
    Workbench bench;
    Editor editor;
};

constexpr std::uint32_t kFiles = 300;

TEST_F(DamagedFiles, OpenedAndEditedAtRandom) {
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= kFiles; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto original = std::make_unique<Circuit>();
        build_random_circuit(*original, seed, 40);
        const std::string file = damage(experiment_bytes(*original), rng);

        Circuit& c = bench.circuit();
        editor.forget();
        const LoadResult loaded = parse_experiment(c, file, "damaged.ele");
        if (loaded.ok) {
            ++accepted;
            bench.doing();
        } else {
            bench.Draw_obj();
        }
        for (int step = 0; step < 40; ++step) random_command(rng);
        ASSERT_EQ(shell.stale_dialogs, 0);
        const int kind = bench.view().selected_kind;
        ASSERT_TRUE(kind == 0 || kind == -1 || find_kind(kind)) << kind;
    }
    // Most damage leaves a file the reader takes: the editing really ran.
    EXPECT_GT(accepted, static_cast<int>(kFiles) / 3);
}

}  // namespace
}  // namespace ampelora
