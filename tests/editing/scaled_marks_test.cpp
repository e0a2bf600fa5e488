// The marks between redraws on a bitmap of the canvas zoomed for the
// screen: drawn in its device pixels, and gone without a trace again.
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "bench_fixture.h"
#include "editing/xor_marks.h"
#include "editing/zoom.h"
#include "model/kinds.h"
#include "model/placement.h"

namespace ampelora {
namespace {

// At 1.25 and 1.5 canvas pixels do not fall on whole device pixels, which is where a mark drawn
// twice could most easily leave a remainder.
constexpr double kScales[] = {1, 1.25, 1.5, 2, 3};

class ScaledMarks : public BenchTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        const QSize size = bench.canvas_size();
        const double s = GetParam();
        // The device rectangle covers the whole canvas, rounded up so that a fractional last pixel
        // is not cut off: a width of 1001 at 1.25 needs 1252 device pixels.
        bench.set_device_view(s, QRect(0, 0, int(std::ceil(size.width() * s)), int(std::ceil(size.height() * s))));
    }
};

TEST_P(ScaledMarks, TheBitmapHoldsTheCanvasAtTheDeviceScale) {
    const double s = GetParam();
    EXPECT_EQ(bench.device_map().scale, s);
    // Only the bitmap grows with the scale. The canvas size, and with it every mouse position in
    // these tests, stays in canvas pixels.
    EXPECT_EQ(bench.canvas_size(), QSize(kCanvasDesignWidth, kCanvasDesignHeight));
    EXPECT_EQ(bench.canvas().width(), int(std::ceil(kCanvasDesignWidth * s)));
}

TEST_P(ScaledMarks, RubberBandAndPointMarksLeaveNoTrace) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    bench.Draw_obj();
    const QImage clean = bench.canvas().copy();
    click(t1(r).x, t1(r).y);
    ASSERT_TRUE(editor.wire_in_progress());
    const QImage marked = bench.canvas().copy();
    EXPECT_NE(marked, clean);  // the start point's mark
    editor.move(500, 420);
    // Shows that a band was drawn at all. Without this the final comparison would also pass for an
    // editor that draws nothing.
    EXPECT_NE(bench.canvas(), marked);
    editor.move(420, 100);
    editor.move(t1(r).x, t1(r).y);
    EXPECT_EQ(bench.canvas(), marked);
}

TEST_P(ScaledMarks, DragOutlineLeavesNoTraceAndTheDropIsInCanvasPixels) {
    const int i = place(kDryCell, 300, 300);
    editor.press(MouseButton::Left, 310, 302);
    ASSERT_EQ(view().selected_kind, kDryCell);
    const QImage grabbed = bench.canvas().copy();
    editor.move(500, 400);
    EXPECT_NE(bench.canvas(), grabbed);
    editor.move(310, 302);
    EXPECT_EQ(bench.canvas(), grabbed);
    editor.move(611, 433);
    editor.release(MouseButton::Left, 611, 433);
    // The grab was 10 and 2 pixels off the centre, so a drop at (611, 433) puts the element at
    // (601, 431) at every scale.
    EXPECT_EQ(c().two_obj[i].x, 601);
    EXPECT_EQ(c().two_obj[i].y, 431);
}

// The release clamps to the canvas in canvas pixels, not to the bitmap.
TEST_P(ScaledMarks, ADropBeyondTheCanvasIsPulledBackInCanvasPixels) {
    const int i = place(kResistor, 300, 300);
    editor.press(MouseButton::Left, 300, 300);
    editor.release(MouseButton::Left, 5000, 5000);
    // Grabbed at its centre, the element has no offset to take off. At scale 2 a clamp to the
    // bitmap's width would leave it far outside the canvas.
    EXPECT_EQ(c().two_obj[i].x, kCanvasDesignWidth - 10);
    EXPECT_EQ(c().two_obj[i].y, kCanvasDesignHeight - 10);
}

// Zooming while a wire is open: the new bitmap carries the marks again, so
// the band comes off exactly and only the points' marks stay.
TEST_P(ScaledMarks, AnOpenWireKeepsItsMarksThroughAZoom) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    bench.Draw_obj();
    click(t1(r).x, t1(r).y);
    click(200, 200);
    editor.move(260, 150);
    const QSize size = bench.canvas_size();
    // 2.5 is not among the tested scales, so this is a real change of scale in each run, made
    // while the band is stretched to (260, 150).
    bench.set_device_view(2.5, QRect(0, 0, int(size.width() * 2.5), int(size.height() * 2.5)));
    // Back on the last bend point the band has no length, so only the marks should remain.
    editor.move(200, 200);
    const QImage got = bench.canvas().copy();
    // The expected picture is built by hand: a full redraw, then one dot on the start terminal and
    // one on the bend point. The segment between them is not drawn while the wire is open.
    bench.Draw_obj();
    xor_dot(bench.canvas(), bench.device_map(), t1(r), shell.color);
    xor_dot(bench.canvas(), bench.device_map(), {200, 200}, shell.color);
    EXPECT_EQ(got, bench.canvas());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledMarks, ::testing::ValuesIn(kScales));

// Each mark twice is nothing, wherever it falls against the device pixels.
TEST(XorMarks, EveryShapeTwiceRestoresExactlyAtEveryScale) {
    for (double s : kScales) {
        for (QPoint origin : {QPoint(0, 0), QPoint(37, 11)}) {
            SCOPED_TRACE(s);
            QImage canvas(400, 300, QImage::Format_RGB32);
            // The gradient gives the marks varied pixels to restore, not one flat colour. The
            // temporary painter ends with this statement, so the image is finished before it is
            // copied.
            QPainter(&canvas).fillRect(canvas.rect(), QLinearGradient(0, 0, 400, 300));
            const QImage before = canvas.copy();
            const DeviceMap map{s, origin};
            // The shapes overlap and use different colours, so the second pass must also undo
            // pixels hit by several marks.
            const auto all = [&] {
                xor_line(canvas, map, {10, 10}, {90, 37}, 0x123456, 2);
                xor_line(canvas, map, {50, 80}, {52, 11}, 0x654321, 1);
                xor_dot(canvas, map, {40, 40}, 0xABCDEF);
                xor_rectangle(canvas, map, 20, 30, 101, 77, kAqua);
            };
            all();
            EXPECT_NE(canvas, before);
            all();
            EXPECT_EQ(canvas, before);
        }
    }
}

// At scale 1 a device map changes nothing: the marks of the written canvas.
TEST(XorMarks, AtScaleOneTheRectangleIsTheCanvasPixels) {
    QImage canvas(50, 50, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // The right and bottom edges are exclusive: the last pixel drawn is (19, 14), and (20, 15)
    // stays black. (11, 11) stays black too, because the outline is one pixel wide and not filled.
    xor_rectangle(canvas, DeviceMap{}, 10, 10, 20, 15, 0xFFFFFF);
    EXPECT_EQ(canvas.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(19, 14), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(20, 15), 0xFF000000u);
    EXPECT_EQ(canvas.pixel(11, 11), 0xFF000000u);
}

struct ZoomCase {
    double from, in, out;
};

TEST(Zoom, StepsStayInTheRange) {
    // A zoom between two steps goes to the nearest step in the direction asked: 1.3 becomes 1.5 or
    // 1.25. At the ends, 0.25 and 4, a further step changes nothing.
    const ZoomCase cases[] = {{1, 1.1, 0.9}, {0.25, 0.33, 0.25}, {4, 4, 3}, {1.3, 1.5, 1.25}, {0.3, 0.33, 0.25}};
    for (const ZoomCase& z : cases) {
        EXPECT_DOUBLE_EQ(zoom_in(z.from), z.in) << z.from;
        EXPECT_DOUBLE_EQ(zoom_out(z.from), z.out) << z.from;
    }
    EXPECT_DOUBLE_EQ(clamp_zoom(10), kMaxZoom);
    EXPECT_DOUBLE_EQ(clamp_zoom(0.01), kMinZoom);
    // NaN compares as neither below nor above a limit, so a plain clamp would let it through. The
    // expected answer is 1.
    EXPECT_DOUBLE_EQ(clamp_zoom(std::nan("")), 1);
}

TEST(Zoom, FitTakesTheUsedAreaIntoTheView) {
    Circuit c;
    EXPECT_EQ(used_area(c), QRect(0, 0, 1200, 800));
    place_element(c, kResistor, 300, 300);  // frame 42 x 11 either side
    const QRect area = used_area(c);
    EXPECT_TRUE(area.contains(QRect(258, 289, 84, 22)));
    EXPECT_DOUBLE_EQ(fit_zoom(QRect(0, 0, 100, 50), QSize(400, 400)), 4);
    // The tighter side decides: 700 / 1000 = 0.7 wins over 700 / 500 = 1.4, and the result is not
    // rounded to a zoom step. In the next case 700 / 9000 is about 0.08 and is raised to the
    // minimum.
    EXPECT_DOUBLE_EQ(fit_zoom(QRect(0, 0, 1000, 500), QSize(700, 700)), 0.7);
    EXPECT_DOUBLE_EQ(fit_zoom(QRect(0, 0, 9000, 9000), QSize(700, 700)), kMinZoom);
}

}  // namespace
}  // namespace ampelora
