// Records at coordinates near the int limits, which the reader takes as
// they stand: the redraw and the report tool's picture compute in a wider
// type and clip (under the sanitizers an overflow aborts).
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "test_pictures.h"

namespace ampelora::test {
namespace {

// Every kind, with centres, half sizes, offsets and bend points at the
// limits, and wires between the far terminals.
std::unique_ptr<Circuit> far_circuit() {
    auto c = std::make_unique<Circuit>();
    for (const KindInfo& k : all_kinds()) EXPECT_TRUE(place_element(*c, k.code, 100, 100).placed) << k.code;
    const int far[] = {INT_MAX, INT_MIN, INT_MAX - 3, INT_MIN + 3};
    int n = 0;
    const auto next = [&] { return far[n++ % 4]; };
    for (int i = 0, f = first_free(c->two_obj); i < f; ++i) {
        TwoObjRecord& t = c->two_obj[i];
        t.x = next();
        t.y = next();
        t.half_size[1] = {next(), next()};
        t.term1_off[1] = {next(), next()};
        t.show_label = 1;
        t.current = 1;  // lit signal lamps, needles off the scale
    }
    for (auto& s : c->ddszkg) s.x = next(), s.y = next();
    for (auto& d : c->dcjdq) d.x = next(), d.y = next();
    for (auto& h : c->hdbzq) h.x = next(), h.y = next();
    for (auto& m : c->vbiao) m.x = next(), m.y = next();
    for (auto& m : c->abiao) m.x = next(), m.y = next();
    for (int w = 0; w < 3; ++w) {
        DianxianRecord& wire = c->dianxian[first_free(c->dianxian)];
        wire.state = kWireUser;
        wire.end_a_id = c->two_obj[w].term1_id;
        wire.end_b_id = c->two_obj[w + 1].term2_id;
        wire.point_count = 3;
        wire.points[0] = {next(), next()};
        wire.points[1] = {50, 50};
        wire.points[2] = {next(), next()};
        wire.current = 1;
    }
    return c;
}

TEST(FarCoordinates, RedrawStaysOnTheCanvas) {
    DrawingRig b;
    auto c = far_circuit();
    ViewState view;
    view.show_current_direction = 1;
    view.show_parameters = 1;
    view.selected_kind = kResistor;
    b.draw(*c, view);
    EXPECT_EQ(b.at(1299, 899), kWhitePixel);
}

TEST(FarCoordinates, ReportPicture) {
    const QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/far.ele";
    const std::string png = dir.path().toStdString() + "/far.png";
    ASSERT_FALSE(save_experiment(*far_circuit(), file));
    const std::string command = std::string("'") + AMPELORA_REPORT_TOOL + "' --png '" + png + "' --base '" +
                                AMPELORA_RUN_DIR + "' '" + file + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(QImage(QString::fromStdString(png)).isNull());
}

}  // namespace
}  // namespace ampelora::test
