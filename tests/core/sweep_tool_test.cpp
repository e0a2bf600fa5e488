// The report tool's sweep over the shipped experiments.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/experiment_file.h"
#include "model/gbk.h"
#include "model/tables.h"
#include "solver/line_fit.h"
#include "support/command_output.h"

namespace ampelora {
namespace {

// Error output is merged only for tests that check a message. Elsewhere it is dropped, so the
// compared table or CSV holds standard output alone.
CommandOutput run(const std::string& args, bool with_errors = false) {
    return run_command(std::string(AMPELORA_REPORT_TOOL) + " " + args + (with_errors ? " 2>&1" : " 2>/dev/null"));
}

std::string experiment(const char* file) { return std::string(AMPELORA_EXPERIMENTS_DIR) + "/" + file; }

// Splits at each comma with no handling of quotes, which is enough for the names and numbers
// compared here. The CR of each CR LF line end is removed first, or it would stick to the last
// field.
std::vector<std::vector<std::string>> csv_lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, ',')) fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// Fits the numeric rows of columns x and y (skipping over-range texts).
FitResult fit_columns(const std::vector<std::vector<std::string>>& lines, int x, int y, int* used = nullptr) {
    std::vector<double> xs, ys;
    // Row 0 is the header, so fitting starts at row 1.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        char* ex = nullptr;
        char* ey = nullptr;
        const double vx = std::strtod(lines[i][x].c_str(), &ex);
        const double vy = std::strtod(lines[i][y].c_str(), &ey);
        // strtod leaves its end pointer at the start of the text when it reads no number, and
        // before the end when something follows one. Either case in either column skips the whole
        // row, so xs and ys stay paired.
        if (*ex || *ey || ex == lines[i][x].c_str() || ey == lines[i][y].c_str()) continue;
        xs.push_back(vx);
        ys.push_back(vy);
    }
    if (used) *used = static_cast<int>(xs.size());
    return fit_line(xs, ys);
}

TEST(SweepTool, OhmsLawSlopeIsTheResistor) {
    const CommandOutput r = run("--close S --sweep RP=0:1:40 --csv '" + experiment("07 欧姆定律.ele") + "'");
    ASSERT_EQ(r.status, 0);
    // The CSV opens with a three-byte UTF-8 mark. It is cut off before splitting, or the first
    // header field would not match.
    ASSERT_EQ(r.out.rfind("\xEF\xBB\xBF", 0), 0u);
    const auto lines = csv_lines(r.out.substr(3));
    // 40 steps make 41 slider positions, and the header makes 42 lines.
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"RP 滑片位置", "A (A)", "V (V)"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"0", "0.30", "3.00"}));
    EXPECT_EQ(lines[41], (std::vector<std::string>{"1", "0.10", "1.00"}));
    const FitResult f = fit_columns(lines, 1, 2);
    ASSERT_EQ(f.refusal, FitRefusal::None);
    // 10 ohm through the origin, as far as currents read to 0.01 A allow:
    // a step of 0.01 A moves the line by 0.1 V.
    EXPECT_NEAR(f.line.slope, 10, 3 * *f.line.slope_error);
    EXPECT_NEAR(f.line.slope, 10, 0.1);
    EXPECT_NEAR(f.line.intercept, 0, 0.02);
}

TEST(SweepTool, EmfIsTheInterceptAndTheSlopeTheInternalResistance) {
    // Box from 2 to 20 ohm: 0.6 A down to 0.13 A through 1 ohm inside two cells.
    const CommandOutput r = run("--close S --sweep R=2:20:9 --csv '" + experiment("09 测电源电动势和内阻.ele") + "'");
    ASSERT_EQ(r.status, 0);
    const auto lines = csv_lines(r.out.substr(3));
    // 2 to 20 ohm in nine steps of 2 gives ten rows and the header.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0][0], "R 电阻 (Ω)");
    int used = 0;
    const FitResult f = fit_columns(lines, 1, 2, &used);
    // All ten rows must be numeric. A range starting lower would bring in over-range currents and
    // quietly shrink the fit.
    EXPECT_EQ(used, 10);
    ASSERT_EQ(f.refusal, FitRefusal::None);
    // Voltage is 3 - current * 1, so the line meets zero current at 3 V and its slope is minus the
    // internal resistance.
    EXPECT_NEAR(f.line.intercept, 3, 0.01);
    EXPECT_NEAR(f.line.slope, -1, 0.05);
}

TEST(SweepTool, OverRangeReadingsAreMarked) {
    // 1 ohm in the box drives 0.75 A: beyond the 0.6 A range.
    const CommandOutput r = run("--close S --sweep R=1:1:0 --csv '" + experiment("09 测电源电动势和内阻.ele") + "'");
    ASSERT_EQ(r.status, 0);
    // Zero steps gives a single point. Only the ammeter's column is marked; the voltmeter is still
    // in range and reads 3 - 0.75 = 2.25.
    EXPECT_NE(r.out.find("1,超量程,2.25"), std::string::npos) << r.out;
}

TEST(SweepTool, ATableWithoutCsv) {
    const CommandOutput r = run("--close S --sweep RP=0:1:2 '" + experiment("07 欧姆定律.ele") + "'");
    ASSERT_EQ(r.status, 0);
    // Columns are padded by display width, with a Chinese character counted as two. The first
    // header is 3 + 4 * 2 = 11 wide, so with the two-space gap the next column starts at 13.
    EXPECT_EQ(r.out,
              "RP 滑片位置  A (A)  V (V)\n"
              "0            0.30   3.00\n"
              "0.5          0.15   1.50\n"
              "1            0.10   1.00\n");
}

TEST(SweepTool, NamesThatDoNotFitExitTwoListingTheSweepable) {
    const std::string ohm = "'" + experiment("07 欧姆定律.ele") + "'";
    const CommandOutput missing = run("--sweep X=0:1:2 " + ohm, true);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("\"X\""), std::string::npos);
    // The two spaces on each side make sure a whole name is listed; otherwise "R" would be found
    // inside "RP".
    for (const char* name : {"RP", "R", "电池组"}) EXPECT_NE(missing.out.find(std::string("  ") + name + "  "), std::string::npos);
    EXPECT_EQ(run("--close NOPE --sweep RP=0:1:2 " + ohm).status, 2);
    EXPECT_EQ(run("--sweep RP=0:2:2 " + ohm).status, 2);  // a slider goes from 0 to 1
    // In order: a missing step count, a start that isn't a number, a fractional count, a negative
    // count and an empty name.
    for (const char* bad : {"RP=0:1", "RP=a:1:2", "RP=0:1:2.5", "RP=0:1:-1", "=0:1:2"})
        EXPECT_EQ(run(std::string("--sweep '") + bad + "' " + ohm).status, 2) << bad;
    // --csv only shapes a sweep's output, so asking for it without --sweep is an error.
    EXPECT_EQ(run("--csv " + ohm).status, 2);

    // The resistor renamed after the rheostat: "RP" is ambiguous.
    auto c = std::make_unique<Circuit>();
    // The rename is made in memory and saved to a temporary file, leaving the shipped experiment
    // as it was.
    ASSERT_TRUE(load_experiment(*c, experiment("07 欧姆定律.ele")).ok);
    for (TwoObjRecord& t : c->two_obj)
        if (t.in_use() && t.name == "R") t.name = "RP";
    const std::string twice = testing::TempDir() + "sweep_twice.ele";
    // save_experiment returns something that tests true on failure, the opposite of the `ok` flag
    // that loading gives.
    ASSERT_FALSE(save_experiment(*c, twice));
    const CommandOutput ambiguous = run("--sweep RP=0:1:2 '" + twice + "'", true);
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_NE(ambiguous.out.find("more than one"), std::string::npos);
}

}  // namespace
}  // namespace ampelora
