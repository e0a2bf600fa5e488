// The report tool's --png on the example with every apparatus, drawn with
// the build's own pictures: the settled states show, and every wire ends
// on a drawn terminal.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "solver/pass.h"
#include "support/command_output.h"

namespace ampelora {
namespace {

const std::string kExample = std::string(AMPELORA_EXAMPLES_DIR) + "/全部器材.ele";

QImage report_png(const QTemporaryDir& dir, const std::string& options = "") {
    const std::string png = dir.path().toStdString() + "/canvas" + std::to_string(std::hash<std::string>{}(options)) + ".png";
    const std::string command = std::string("'") + AMPELORA_REPORT_TOOL + "' --png '" + png + "' --base '" +
                                AMPELORA_RUN_DIR + "' " + options + " '" + kExample + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return QImage(QString::fromStdString(png));
}

TEST(ReportPng, TheSettledCanvasOfEveryApparatus) {
    const QTemporaryDir dir;
    const QImage canvas = report_png(dir);
    ASSERT_FALSE(canvas.isNull());
    EXPECT_GE(canvas.width(), 1200);
    EXPECT_GE(canvas.height(), 800);

    auto c = std::make_unique<Circuit>();
    ASSERT_TRUE(load_experiment(*c, kExample).ok);
    // Signal lamps lit in their own colours, as only a settled pass makes them.
    int lit = 0;
    for (int i = 0, n = first_free(c->two_obj); i < n; ++i) {
        const TwoObjRecord& t = c->two_obj[i];
        if (t.kind != kSignalLamp) continue;
        const int colour = static_cast<int>(signal_lamp_colour(t));
        EXPECT_EQ(canvas.pixel(t.x - 2, t.y), qRgb(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16));
        ++lit;
    }
    EXPECT_EQ(lit, 2);
    // Each wire end sits on its terminal: the wire covers the terminal pixel.
    for (int w = 0, n = first_free(c->dianxian); w < n; ++w) {
        if (c->dianxian[w].state != kWireUser) continue;
        for (int end = 1; end <= 2; ++end) {
            const std::optional<Point> p = wire_end_position(*c, w, end);
            ASSERT_TRUE(p.has_value());
            const QRgb px = canvas.pixel(p->x, p->y);
            EXPECT_LT(qRed(px), 100) << "wire " << w << " end " << end;
        }
    }
}

std::string tool_output(const std::string& args) {
    const std::string command = std::string("'") + AMPELORA_REPORT_TOOL + "' " + args + " 2> /dev/null";
    const CommandOutput r = run_command(command);
    EXPECT_EQ(r.status, 0) << command;
    return r.out;
}

// A lamp of another variant shows the picture chosen last; before any lamp
// has chosen one the slot is empty and no lamp is drawn. The table and JSON
// reports must say what the canvas shows.
TEST(ReportPng, ALampOfAnotherVariantBeforeAnyPictureShowsNone) {
    const QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/lamps.ele";
    auto c = std::make_unique<Circuit>();
    const PlacementResult other = place_element(*c, kLamp, 200, 300);
    const PlacementResult plain = place_element(*c, kLamp, 400, 300);
    ASSERT_TRUE(other.placed && plain.placed);
    c->two_obj[other.index].variant = 2;
    c->two_obj[other.index].half_size[2] = Offset{14, 23};
    ASSERT_FALSE(save_experiment(*c, file).has_value());

    const std::string table = tool_output("'" + file + "'");
    const std::string drawn_table = tool_output("--png '" + dir.path().toStdString() + "/t.png' --base '" +
                                                AMPELORA_RUN_DIR + "' '" + file + "'");
    EXPECT_NE(table.find("| 亮度图 0\ntwo_obj 1 "), std::string::npos) << table;
    EXPECT_NE(table.find("| 亮度图 1\npasses "), std::string::npos) << table;
    EXPECT_EQ(table, drawn_table);

    const std::string json = tool_output("--json '" + file + "'");
    const std::string drawn_json = tool_output("--json --png '" + dir.path().toStdString() + "/j.png' --base '" +
                                               AMPELORA_RUN_DIR + "' '" + file + "'");
    EXPECT_NE(json.find("\"picture\":0"), std::string::npos) << json;
    EXPECT_EQ(json, drawn_json);
}

// Scale 1 is the canvas itself; scale 2 twice as large and drawn afresh,
// not enlarged; the labels add the values on the apparatus.
TEST(ReportPng, ScaleAndLabels) {
    const QTemporaryDir dir;
    const QImage plain = report_png(dir);
    EXPECT_EQ(report_png(dir, "--scale 1"), plain);
    const QImage twice = report_png(dir, "--scale 2");
    ASSERT_EQ(twice.size(), plain.size() * 2);
    const QImage enlarged = plain.scaled(twice.size()).convertToFormat(twice.format());
    int differing = 0;
    for (int y = 0; y < twice.height(); y += 7)
        for (int x = 0; x < twice.width(); x += 7) differing += twice.pixel(x, y) != enlarged.pixel(x, y);
    EXPECT_GT(differing, 100);
    const QImage labelled = report_png(dir, "--labels");
    ASSERT_EQ(labelled.size(), plain.size());
    EXPECT_NE(labelled, plain);
    EXPECT_EQ(report_png(dir, "--scale 2 --labels").size(), twice.size());
}

TEST(ReportPng, ABadScaleIsAUsageError) {
    for (const char* scale : {"0", "x", "100", "-1"}) {
        const std::string command = std::string("'") + AMPELORA_REPORT_TOOL + "' --png /dev/null --scale " + scale +
                                    " '" + kExample + "' 2> /dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << scale;
    }
}

TEST(ReportPng, AMissingPictureFolderIsReported) {
    const QTemporaryDir dir;
    const std::string command = std::string("'") + AMPELORA_REPORT_TOOL + "' --png '" + dir.path().toStdString() +
                                "/x.png' --base '" + dir.path().toStdString() + "' '" + kExample + "' 2> /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace ampelora
