// The canvas at other device scales: everything where the canvas pixels
// are, in the bitmap's own pixels; the build's pictures drawn again from
// their drawings, a user's pictures scaled smoothly; the values on the
// apparatus; a ringing bell.
#include <gtest/gtest.h>

#include <cmath>

#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "render/parameter_labels.h"
#include "render/scaled_pictures.h"
#include "render/see_through.h"
#include "test_pictures.h"
#include "vector_pictures.h"

namespace ampelora::test {
namespace {

constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

int place(Circuit& c, int kind, int x, int y) { return place_element(c, kind, x, y).index; }

// The bench's renderer drawing into a bitmap of the whole canvas at `scale`.
struct ScaledCanvas {
    explicit ScaledCanvas(double scale)
        : map{scale, {}}, image(map.edge_x(1300), map.edge_y(900), QImage::Format_RGB32) {
        image.fill(Qt::black);
    }
    void draw(DrawingRig& b, Circuit& c, const ViewState& view = {}) {
        b.renderer->Draw_obj(image, Scene{c, view, b.resolve_pending, b.sound, map});
    }
    // The device pixel in the middle of canvas pixel (x, y).
    QRgb at(int x, int y) const {
        const QRect r = map.rect(x, y, x + 1, y + 1);
        return image.pixel(r.center());
    }
    DeviceMap map;
    QImage image;
};

TEST(DeviceMap, EveryCanvasPixelIsItsOwnDevicePixelsAndBack) {
    for (double s : kScales) {
        for (QPoint origin : {QPoint(0, 0), QPoint(301, 77)}) {
            const DeviceMap map{s, origin};
            for (int x = -3; x < 40; ++x) {
                const QRect r = map.rect(x, x, x + 1, x + 1);
                ASSERT_GE(r.width(), 1) << s;
                EXPECT_EQ(map.rect(x + 1, x, x + 2, x + 1).left(), r.right() + 1);  // no gap, no overlap
                for (QPoint corner : {r.topLeft(), r.bottomRight()}) {
                    const Point back = map.canvas_pixel(QPointF(corner) + QPointF(0.5, 0.5));
                    EXPECT_EQ(back.x, x) << s;
                    EXPECT_EQ(back.y, x) << s;
                }
            }
        }
    }
    EXPECT_TRUE(DeviceMap{}.identity());
}

// The whole bitmap, beyond 1200 x 800 too: nothing drawn there survives.
TEST(ScaledCanvas, TheBackgroundCoversTheWholeBitmapAtEveryScale) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        DrawingRig b;
        Circuit c;
        ScaledCanvas canvas(s);
        canvas.draw(b, c);
        EXPECT_EQ(canvas.at(0, 0), kWhitePixel);
        EXPECT_EQ(canvas.at(1199, 799), kWhitePixel);
        EXPECT_EQ(canvas.at(1200, 799), kWhitePixel);
        EXPECT_EQ(canvas.image.pixel(canvas.image.width() - 1, canvas.image.height() - 1), kWhitePixel);
    }
}

// The stand-in pictures are a user's own: scaled smoothly, they keep their
// colour inside and land on the element's canvas pixels.
TEST(ScaledCanvas, PicturesFramesWiresAndNeedlesStayOnTheirCanvasPixels) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        DrawingRig b;
        Circuit c;
        const int r = place(c, kResistor, 300, 300);
        const int cell = place(c, kDryCell, 600, 300);
        const int v = place(c, kVoltmeter, 300, 600);
        c.vbiao[v].v_inner = 1.5;  // the needle upright
        DianxianRecord& w = c.dianxian[first_free(c.dianxian)];
        w.end_a_id = c.two_obj[r].term2_id;
        w.end_b_id = c.two_obj[cell].term1_id;
        w.points[0] = Point{450, 250};
        w.point_count = 1;
        w.state = kWireUser;
        w.color = 0x804000;
        ViewState view;
        view.selected_kind = kDryCell;
        view.current_index = cell;
        ScaledCanvas canvas(s);
        canvas.draw(b, c, view);

        // Inside the resistor's picture, away from its edges and posts.
        EXPECT_TRUE(near_color(canvas.at(300 - 30, 300 + 5), slot_color(1), 8));
        // The cell's selection frame: its left edge column, red.
        EXPECT_EQ(canvas.at(600 - 47, 300), 0xFFFF0000u);
        EXPECT_EQ(canvas.at(600 - 48, 300), 0xFF000000u | kWhitePixel);
        EXPECT_TRUE(near_color(canvas.at(600 - 44, 300 + 4), slot_color(5), 8));
        // The wire's bend point and a point on its first segment.
        EXPECT_TRUE(near_color(canvas.at(450, 250), qRgb(180, 180, 50), 30)) << std::hex << canvas.at(450, 250);
        const std::optional<Point> a = wire_end_position(c, first_free(c.dianxian) - 1, 1);
        ASSERT_TRUE(a.has_value());
        const Point mid{(a->x + 450) / 2, (a->y + 250) / 2};
        EXPECT_LT(qRed(canvas.at(mid.x, mid.y)), 120);
        // The upright needle of the meter, 30 pixels up from its pivot.
        EXPECT_GT(qRed(canvas.at(299, 600 + 16 - 30)), 200);
    }
}

TEST(ScaledPictures, AtScaleOneTheLoadedPicturesThemselves) {
    DrawingRig b;
    ScaledPictures scaled(b.pictures, b.lamps);
    for (const SlotPicture& p : slot_pictures()) EXPECT_EQ(&scaled.slot(p.slot, 1), &b.pictures.slot(p.slot));
    EXPECT_EQ(&scaled.lamp(3, 1), &b.lamps.picture(3));
}

TEST(ScaledPictures, AUsersPictureIsScaledSmoothly) {
    DrawingRig b;
    ScaledPictures scaled(b.pictures, b.lamps);
    for (const SlotPicture& p : slot_pictures()) {
        SCOPED_TRACE(p.slot);
        EXPECT_FALSE(b.pictures.built(p.slot));
        const QImage& big = scaled.slot(p.slot, 2);
        ASSERT_EQ(big.size(), QSize(2 * p.width, 2 * p.height));
        EXPECT_EQ(big.pixel(p.width, 4), slot_color(p.slot));
    }
}

// The run folder holds the files the build wrote: other scales draw them
// again, so they are sharp, and a file put in their place is a user's.
TEST(ScaledPictures, TheBuildsPicturesAreDrawnAgainAtTheScale) {
    PictureSet pictures;
    ASSERT_EQ(pictures.load_picture_set(AMPELORA_RUN_DIR), std::nullopt);
    const LampPictures lamps = LampPictures::from_resources();
    ScaledPictures scaled(pictures, lamps);
    for (const PictureFile& f : picture_files()) {
        SCOPED_TRACE(f.path);
        EXPECT_TRUE(pictures.built(f.slot));
        const QImage drawn = see_through(art::run_file_picture(QString::fromUtf8(f.path), 2));
        EXPECT_EQ(scaled.slot(f.slot, 2), drawn);
        EXPECT_NE(scaled.slot(f.slot, 2), smoothly_scaled(pictures.slot(f.slot), 2));
        EXPECT_EQ(scaled.slot(f.slot, 1.5).width(), int(std::ceil(pictures.slot(f.slot).width() * 1.5)));
    }
    EXPECT_EQ(scaled.lamp(5, 3), see_through(art::lamp_drawing(5, 3)));

    const PictureFolder replaced;
    ASSERT_EQ(pictures.load_picture_set(replaced.base()), std::nullopt);
    EXPECT_FALSE(pictures.built(1));
    EXPECT_EQ(scaled.slot(1, 2).pixel(10, 4), slot_color(1));
}

TEST(ScaledPictures, AtScaleOneTheBuildsDrawingIsTheFileItWrote) {
    PictureSet pictures;
    ASSERT_EQ(pictures.load_picture_set(AMPELORA_RUN_DIR), std::nullopt);
    for (const PictureFile& f : picture_files())
        EXPECT_EQ(see_through(art::run_file_picture(QString::fromUtf8(f.path), 1)), pictures.slot(f.slot)) << f.path;
}

struct LabelCase {
    const char* name;
    int kind;
    void (*set)(Circuit&, int);
    const char* text;
};

void wire_between(Circuit& c, int a, int b) {
    DianxianRecord& w = c.dianxian[first_free(c.dianxian)];
    w = DianxianRecord{};
    w.end_a_id = a;
    w.end_b_id = b;
    w.state = kWireUser;
}

const LabelCase kLabelCases[] = {
    {"dry cell", kDryCell, [](Circuit& c, int i) { c.two_obj[i].r = 0.5; }, "1.5V 0.5Ω"},
    {"resistor", kResistor, [](Circuit& c, int i) { c.two_obj[i].r = 4.7; }, "4.7Ω"},
    {"resistor with its own label", kResistor, [](Circuit& c, int i) { c.two_obj[i].show_label = 1; }, nullptr},
    {"resistance box", kResistanceBox, nullptr, "999999Ω"},
    {"lamp", kLamp,
     [](Circuit& c, int i) {
         c.two_obj[i].r = 2.5 / 0.3;
         lamp_rated_power(c.two_obj[i]) = 0.75;
     },
     "2.5V 0.3A"},
    {"fuse", kFuse, nullptr, "1A"},
    {"switch", kSpstSwitch, nullptr, nullptr},
    {"digital voltmeter", kDigitalVoltmeter, nullptr, nullptr},
    {"rheostat, whole coil", kRheostat, [](Circuit& c, int) { c.hdbzq[0].r_total = 10; }, "10Ω"},
    {"rheostat, A to the slider", kRheostat,
     [](Circuit& c, int) {
         HdbzqRecord& h = c.hdbzq[0];
         h.r_total = 10;
         h.slider = 0.3;
         wire_between(c, h.seg[2].end_a_id, h.seg[0].end_a_id);
     },
     "3Ω"},
    {"voltmeter on 3", kVoltmeter,
     [](Circuit& c, int) {
         wire_between(c, c.vbiao[0].tap_id, c.vbiao[0].neg_id);
         c.vbiao[0].v_inner = 1.52;
     },
     "0-3V 1.52 V"},
    {"voltmeter on 15", kVoltmeter,
     [](Circuit& c, int) {
         wire_between(c, c.vbiao[0].end_id, c.vbiao[0].neg_id);
         c.vbiao[0].v_inner = 1.5;
     },
     "0-15V 7.5 V"},
    {"ammeter on 0.6", kAmmeter,
     [](Circuit& c, int) {
         wire_between(c, c.abiao[0].end_id, c.abiao[0].neg_id);
         c.abiao[0].v_end = 2.1e-8;
     },
     "0-0.6A 0.42 A"},
};

TEST(ParameterLabels, KeyValuesAsATeacherWritesThem) {
    for (const LabelCase& l : kLabelCases) {
        SCOPED_TRACE(l.name);
        Circuit c;
        const int i = place(c, l.kind, 300, 300);
        if (l.set) l.set(c, i);
        const std::vector<ParameterLabel> labels = parameter_labels(c);
        if (!l.text) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, l.text);
        EXPECT_EQ(labels[0].x, 300);
    }
}

TEST(ParameterLabels, DrawnOnlyWhenSwitchedOnAtEveryScale) {
    for (double s : kScales) {
        SCOPED_TRACE(s);
        DrawingRig b;
        Circuit c;
        place(c, kResistor, 300, 300);
        ScaledCanvas off(s), on(s);
        off.draw(b, c);
        ViewState view;
        view.show_parameters = 1;
        on.draw(b, c, view);
        EXPECT_NE(on.image, off.image);
        // Under the frame (11 pixels below the centre), nothing else is drawn there.
        bool ink = false;
        for (int x = 290; x < 310; ++x)
            for (int y = 313; y < 325; ++y) ink |= on.at(x, y) != kWhitePixel;
        EXPECT_TRUE(ink);
        for (int y = 0; y < 312; ++y) EXPECT_EQ(on.at(250, y), off.at(250, y));
    }
}

TEST(Bell, RingingShowsMarksBesideTheGong) {
    DrawingRig b;
    Circuit c;
    const int i = place(c, kBell, 300, 300);
    b.draw(c);
    const QImage quiet = b.canvas_.copy();
    c.two_obj[i].current = 0.5;  // the ringing current
    b.draw(c);
    EXPECT_NE(b.canvas_, quiet);
    EXPECT_EQ(b.at(300 - 19, 300 + 22), 0xFFF0641Eu);
    c.two_obj[i].current = 0.49;
    b.draw(c);
    EXPECT_EQ(b.canvas_, quiet);
}

}  // namespace
}  // namespace ampelora::test
