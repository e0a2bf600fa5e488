/*
 * Runs the built report tool as a separate process on the example experiments and judges it by its
 * standard output and exit status. Most checks parse the JSON report; others read the text table,
 * the saved file, the timing line or the tool's linked libraries. The helpers build one shell
 * command line, so paths have to be quoted before they reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/command_output.h"

namespace {

using ampelora::CommandOutput;
using ampelora::run_command;

// Error output is discarded, so `out` holds only the report and can go straight to the JSON
// parser.
CommandOutput run(const std::string& args) {
    return run_command(std::string(AMPELORA_REPORT_TOOL) + " " + args + " 2>/dev/null");
}

std::string example(const char* name) { return std::string("'") + AMPELORA_EXAMPLES_DIR + "/" + name + "'"; }

// Uses EXPECT because ASSERT can't be used in a function that returns a value. If the tool fails,
// parse then throws on the bad text and the calling test fails.
nlohmann::json json_of(const char* name) {
    const CommandOutput r = run("--json " + example(name));
    EXPECT_EQ(r.status, 0) << name;
    return nlohmann::json::parse(r.out);
}

TEST(ReportTool, CellAndLampLightsTheLamp) {
    const auto j = json_of("电池和小灯泡.ele");
    EXPECT_EQ(j["passes"], 1);
    EXPECT_TRUE(j["settled"]);
    EXPECT_FALSE(j["too_complex"]);
    EXPECT_TRUE(j["warnings"].empty());
    const auto& lamp = j["two_obj"][2];
    EXPECT_EQ(lamp["name"], "电灯1");
    EXPECT_EQ(lamp["picture"], 8);
    EXPECT_EQ(lamp["current"], 0.2);
    EXPECT_TRUE(j["two_obj"][0]["reading"].is_null());
    EXPECT_EQ(j["dianxian"].size(), 3u);
}

TEST(ReportTool, FuseBlowsAndTheCircuitOpens) {
    const auto j = json_of("保险丝熔断.ele");
    // The first pass finds too much current and opens the fuse; the second solves the opened
    // circuit, which is why the meter reads 0.00.
    EXPECT_EQ(j["passes"], 2);
    EXPECT_EQ(j["two_obj"][1]["open"], 1);
    EXPECT_EQ(j["two_obj"][3]["reading"], "0.00");
}

TEST(ReportTool, DividerMetersDeflect) {
    const auto j = json_of("分压电路.ele");
    // 0.2 A on the 0.6 A terminal is one third of full scale; 4 V on the 15 V
    // terminal (the meters themselves shift this by a few parts in 1e9).
    EXPECT_NEAR(j["abiao"][0]["angle"].get<double>(), 143.664 - 107.328 / 3, 1e-6);
    // The needle starts at 143.664 degrees and falls by 107.328 at full scale. 4 V of 15 V is 0.8
    // / 3 of that, about 28.62, leaving about 115.04.
    EXPECT_NEAR(j["vbiao"][0]["angle"].get<double>(), 143.664 - 0.8 / 3 * 107.328, 1e-6);
    EXPECT_EQ(j["hdbzq"].size(), 0u);
}

TEST(ReportTool, TableSaveAndExitStatus) {
    const CommandOutput table = run(example("分压电路.ele"));
    EXPECT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("普通伏特表"), std::string::npos);
    // Status 2 means the command line was wrong, here no file or an unknown option. Status 1 means
    // the arguments were fine but the file could not be opened.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("--bogus x.ele").status, 2);
    EXPECT_EQ(run("/nonexistent/none.ele").status, 1);

    const std::string out = testing::TempDir() + "report_saved.ele";
    EXPECT_EQ(run("--save '" + out + "' " + example("保险丝熔断.ele")).status, 0);
    // Binary mode keeps the CR LF line ends as written, which the search and the byte comparison
    // below depend on.
    std::ifstream saved(out, std::ios::binary);
    std::stringstream bytes;
    bytes << saved.rdbuf();
    // The blown fuse is saved blown: its `open` line follows kind, variant, show_label.
    EXPECT_NE(bytes.str().find("\r\n8\r\n1\r\n0\r\n1\r\n"), std::string::npos);
    // Saving what was opened and solved opens to the same bytes again.
    const std::string again = testing::TempDir() + "report_saved2.ele";
    EXPECT_EQ(run("--save '" + again + "' '" + out + "'").status, 0);
    std::ifstream second(again, std::ios::binary);
    std::stringstream bytes2;
    bytes2 << second.rdbuf();
    EXPECT_EQ(bytes.str(), bytes2.str());
}

TEST(ReportTool, BenchPassPrintsOneLine) {
    const CommandOutput r = run("--bench-pass 5 " + example("分压电路.ele"));
    EXPECT_EQ(r.status, 0);
    double median = -1, least = -1;
    int passes = 0, unknowns = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "pass: median %lf us, min %lf us over %d passes, %d unknowns", &median,
                          &least, &passes, &unknowns),
              4)
        << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    EXPECT_GE(median, least);
    EXPECT_GT(least, 0);
    EXPECT_EQ(passes, 5);
    // Three per branch and one per wire.
    const auto j = json_of("分压电路.ele");
    // Some elements are several branches: four for a rheostat, two for each meter, two-way switch
    // or relay. A rheostat alone gives 3 * 4 + 3 internal wires = 15 unknowns.
    const std::size_t branches = j["two_obj"].size() + 4 * j["hdbzq"].size() + 2 * j["vbiao"].size() +
                                 2 * j["abiao"].size() + 2 * j["ddszkg"].size() + 2 * j["dcjdq"].size();
    EXPECT_EQ(unknowns, static_cast<int>(3 * branches + j["dianxian"].size()));
    EXPECT_EQ(run("--bench-pass 0 " + example("分压电路.ele")).status, 2);
    // Without a count the option takes the file name as its number and is refused.
    EXPECT_EQ(run("--bench-pass " + example("分压电路.ele")).status, 2);
}

// The text and JSON reports start without the Qt libraries.
TEST(ReportTool, LoadsNoQt) {
    const std::string libs = run_command(std::string("ldd ") + AMPELORA_REPORT_TOOL + " 2>/dev/null").out;
    // Empty output, for instance when ldd can't run, would make the search below pass without
    // checking anything.
    ASSERT_FALSE(libs.empty());
    EXPECT_EQ(libs.find("libQt"), std::string::npos) << libs;
}

}  // namespace
