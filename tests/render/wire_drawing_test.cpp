// The wire step: polylines between terminals, bend-point dots, the
// selected wire, current arrows and their geometry, and the id map.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/circuit_builder.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "model/wiring.h"
#include "render/terminal_map.h"
#include "render/wire_geometry.h"
#include "test_pictures.h"

namespace ampelora::test {
namespace {

// The swatch holds its bytes as blue, green, red, while QRgb is 0xAARRGGBB, so 0x804000 becomes
// red 00, green 40, blue 80.
constexpr QRgb kWireColor = 0xFF004080;  // the swatch's 0x804000
constexpr QRgb kRedPixel = 0xFFFF0000;
constexpr QRgb kOlivePixel = 0xFFB4B432;

// Angles run from 0 up to below 2 pi, so (0, -1) gives 3 pi / 2 and not -pi / 2. The zero vector
// gives 0, and so does one as short as (1e-101, -1e-101), which would otherwise be 7 pi / 4 like
// (1, -1).
TEST(DirectionAngle, QuadrantsAndTheZeroVector) {
    const double pi = std::numbers::pi;
    const struct {
        double dx, dy, angle;
    } cases[] = {
        {1, 0, 0},        {0, 1, pi / 2},   {-1, 0, pi},          {0, -1, 3 * pi / 2},
        {0, 0, 0},        {1, -1, 7 * pi / 4}, {-1, -1, 5 * pi / 4}, {1e-101, -1e-101, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(direction_angle(c.dx, c.dy), c.angle, 1e-12) << c.dx << "," << c.dy;
}

// The expected corners are whole pixels and the wings are not mirror images: on a wire at y = 100
// they end at 94 and 105, 6 and 5 pixels away. Reversing the current keeps the tip, swaps the
// sides of the wings and puts their ends at x = 169, not 170, so a change of rounding in
// segment_arrow shows up here.
TEST(ArrowGeometry, TipAtTheMidpointAndTwentyPixelWingsPointingWithTheCurrent) {
    const struct {
        Point p, q;
        int s;
        Arrow arrow;
    } cases[] = {
        {{100, 100}, {200, 100}, 1, {{150, 100}, {130, 94}, {130, 105}}},
        {{100, 100}, {200, 100}, -1, {{150, 100}, {169, 105}, {169, 94}}},
        {{100, 100}, {100, 200}, 1, {{100, 150}, {105, 130}, {94, 130}}},
    };
    for (const auto& c : cases) {
        const Arrow a = segment_arrow(c.p, c.q, c.s);
        const Point got[] = {a.tip, a.wing1, a.wing2};
        const Point want[] = {c.arrow.tip, c.arrow.wing1, c.arrow.wing2};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(got[k].x, want[k].x) << k;
            EXPECT_EQ(got[k].y, want[k].y) << k;
        }
    }
    // The limit itself still counts as no current: 1e-8 of either sign gives 0, while 2e-8 gives a
    // direction.
    EXPECT_EQ(current_sign(1e-8), 0);
    EXPECT_EQ(current_sign(-1e-8), 0);
    EXPECT_EQ(current_sign(2e-8), 1);
    EXPECT_EQ(current_sign(-2e-8), -1);
}

// Resistors whose terminals 2 and 1 lie at the given points; an empty
// picture set keeps the canvas white around the wires.
struct WireScene {
    Circuit c;
    int wire = -1;

    WireScene(Point from, Point to, std::initializer_list<Point> bends = {}) {
        // A resistor placed at (x, y) has terminal 1 at (x - 37, y - 2) and terminal 2 at (x + 35,
        // y - 2). The offsets undo that: from = (100, 100) places the first resistor at (65, 102),
        // which puts its terminal 2 on (100, 100).
        const int a = place_element(c, kResistor, from.x + 37 - 72, from.y + 2).index;
        const int b = place_element(c, kResistor, to.x + 37, to.y + 2).index;
        wire = add_wire(c, c.two_obj[a].term2_id, c.two_obj[b].term1_id,
                        std::span<const Point>(bends.begin(), bends.size()));
    }
};

class BlankBench {
public:
    BlankBench() : renderer(pictures, lamps), canvas(1200, 800, QImage::Format_RGB32) {}
    void draw(Circuit& c, const ViewState& view) {
        SilentSound silent;
        int pending = 0;
        renderer.Draw_obj(canvas, Scene{c, view, pending, silent});
    }
    // Some pixel of the 2 x 2 block whose shared corner is (x, y) is at
    // least half covered by the wire colour.
    bool inked(int x, int y) const {
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) {
                const QRgb p = canvas.pixel(x + dx, y + dy);
                // Wire ink has no red and white has 255, so 255 minus red measures the coverage.
                // Pure red, as on a selected wire, gives 0 and does not count as ink.
                if (255 - qRed(p) >= 128) return true;
            }
        return false;
    }
    bool white_around(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (canvas.pixel(x + dx, y + dy) != kWhitePixel) return false;
        return true;
    }
    // Members are constructed in the order they are declared, so both picture sets must stay above
    // the renderer, whose constructor takes them.
    PictureSet pictures;
    LampPictures lamps;
    CircuitRenderer renderer;
    QImage canvas;
};

ViewState arrows_on() {
    ViewState v;
    v.show_current_direction = 1;
    return v;
}

TEST(WireArrows, WingsOfAStraightWireFollowTheCurrent) {
    const struct {
        const char* name;
        Point from, to;
        double current;
        Point wing1, wing2, tip;
    } cases[] = {
        {"right", {100, 100}, {200, 100}, 0.5, {130, 94}, {130, 105}, {150, 100}},
        {"left", {100, 100}, {200, 100}, -0.5, {169, 105}, {169, 94}, {150, 100}},
        {"down", {100, 100}, {100, 200}, 0.5, {105, 130}, {94, 130}, {100, 150}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        WireScene s(k.from, k.to);
        s.c.dianxian[s.wire].current = k.current;
        BlankBench on;
        on.draw(s.c, arrows_on());
        BlankBench off;
        off.draw(s.c, ViewState{});
        for (const Point w : {k.wing1, k.wing2}) {
            EXPECT_TRUE(on.inked(w.x, w.y)) << w.x << "," << w.y;
            // Three pixels further out, past the wing's end.
            const int ox = w.x + 3 * (w.x - k.tip.x) / 20, oy = w.y + 3 * (w.y - k.tip.y) / 20;
            // Integer division cuts 3 * -6 / 20 to 0, so for the wing end (130, 94) the probe is
            // (127, 94): further along the wire, but no further away from it.
            EXPECT_FALSE(on.inked(ox, oy));
            EXPECT_TRUE(off.white_around(w.x, w.y, 1));
        }
        // A wire on coordinate 100 covers pixels 99 and 100, so one less on both axes hits it
        // whether it runs across or down, here at (149, 99) or (99, 149).
        EXPECT_EQ(on.canvas.pixel((k.from.x + k.to.x) / 2 - 1, (k.from.y + k.to.y) / 2 - 1), kWireColor);
    }
}

TEST(WireArrows, NoArrowsForATinyCurrent) {
    WireScene s({100, 100}, {200, 100});
    s.c.dianxian[s.wire].current = 1e-8;
    BlankBench b;
    b.draw(s.c, arrows_on());
    EXPECT_TRUE(b.white_around(130, 94, 1));
    EXPECT_TRUE(b.white_around(130, 105, 1));
}

// The bent wire 100,100 -> (300,100) -> (300,300) -> (500,300) -> 500,500.
struct BentWire : WireScene {
    // kBends repeats these three points for the dot checks, and inside_heads is worked out from
    // the same path, so all of them must change together.
    BentWire() : WireScene({100, 100}, {500, 500}, {{300, 100}, {300, 300}, {500, 300}}) {}
    static constexpr Point kBends[] = {{300, 100}, {300, 300}, {500, 300}};
    // A pixel on each wing, 14 pixels back from the midpoint along the
    // current's way, where the wings are 3.75 pixels off the wire.
    static std::vector<std::pair<int, int>> inside_heads() {
        // The first segment has its midpoint at (200, 100), so 14 back is x = 186, and 3.75 off
        // the wire falls in pixel rows 96 and 103. The places hold for a positive current, which
        // runs from the first end to the last.
        return {{186, 96}, {186, 103}, {296, 186}, {303, 186}, {386, 296}, {386, 303}, {496, 386}, {503, 386}};
    }
};

TEST(WireDrawing, EachSegmentGetsAnArrowAndEachBendADot) {
    BentWire s;
    s.c.dianxian[s.wire].current = 0.3;
    BlankBench on;
    on.draw(s.c, arrows_on());
    for (const auto& [x, y] : BentWire::inside_heads()) EXPECT_FALSE(on.white_around(x, y, 0)) << x << "," << y;
    // Each bend lies on the wire itself, so olive here means that the dot was painted over the
    // line.
    for (const Point p : BentWire::kBends) EXPECT_EQ(on.canvas.pixel(p.x, p.y), kOlivePixel);

    BlankBench off;
    off.draw(s.c, ViewState{});
    for (const auto& [x, y] : BentWire::inside_heads()) EXPECT_TRUE(off.white_around(x, y, 0)) << x << "," << y;
    for (const Point p : BentWire::kBends) EXPECT_EQ(off.canvas.pixel(p.x, p.y), kOlivePixel);
    EXPECT_EQ(off.canvas.pixel(200, 99), kWireColor);
    EXPECT_EQ(off.canvas.pixel(299, 200), kWireColor);
    EXPECT_EQ(off.canvas.pixel(499, 400), kWireColor);
}

TEST(WireDrawing, TheSelectedWireAndItsArrowsAreRedItsDotsStayOlive) {
    BentWire s;
    s.c.dianxian[s.wire].current = -0.3;
    BlankBench b;
    ViewState v = arrows_on();
    v.wire_selected = 1;
    v.selected_wire = s.wire;
    b.draw(s.c, v);
    EXPECT_EQ(b.canvas.pixel(200, 99), kRedPixel);
    EXPECT_EQ(b.canvas.pixel(300, 100), kOlivePixel);
    // The arrows now point back: wing ends of the first segment at 169, 94 / 105 mirrored.
    const Arrow back = segment_arrow({300, 100}, {100, 100}, 1);
    // The arrow points left, so x - 1 steps from the wing's end towards the tip. White would fail
    // the limit on green and the plain wire colour the one on red, so a pass needs red ink, even
    // if blended at the edge.
    const QRgb wing = b.canvas.pixel(back.wing1.x - 1, back.wing1.y);
    EXPECT_GT(qRed(wing), 200);
    EXPECT_LT(qGreen(wing), 150);
}

TEST(WireDrawing, OnlyUserWiresUpToTheFirstFreeRecordAreDrawn) {
    for (const int state : {kWireInternal, kWireTemporary, kWireFree}) {
        SCOPED_TRACE(state);
        WireScene s({100, 100}, {200, 100});
        // A second wire, further down, after a record that is not a user wire.
        const int a = place_element(s.c, kResistor, 400, 402).index;
        const int b = place_element(s.c, kResistor, 600, 402).index;
        add_wire(s.c, s.c.two_obj[a].term2_id, s.c.two_obj[b].term1_id, {});
        s.c.dianxian[0].state = state;
        BlankBench bench;
        bench.draw(s.c, ViewState{});
        EXPECT_TRUE(bench.white_around(150, 100, 2));
        // The second wire runs from (435, 400) to (563, 400). An internal or temporary record
        // before it is merely skipped, but a free record ends the walk over the table, so this
        // wire is then not drawn.
        EXPECT_EQ(bench.canvas.pixel(520, 399) == kWireColor, state != kWireFree);
    }
}

TEST(TerminalMap, GivesTheSameEndsAsTheScanOfTheTables) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Circuit c;
        build_random_circuit(c, seed, 400);
        TerminalMap map;
        map.rebuild(c);
        int ends = 0;
        for (int w = 0; w < first_free(c.dianxian); ++w) {
            for (int end = 1; end <= 2; ++end) {
                const std::optional<Point> want = wire_end_position(c, w, end);
                const std::optional<Point> got = map.wire_end(c.dianxian[w], end);
                ASSERT_EQ(got.has_value(), want.has_value());
                if (!want) continue;
                EXPECT_EQ(got->x, want->x);
                EXPECT_EQ(got->y, want->y);
                ++ends;
            }
        }
        // Without this count the test would also pass if no wire end had a position.
        EXPECT_GT(ends, 0);
    }
}

TEST(TerminalMap, TheFirstTerminalCarryingAnIdWins) {
    Circuit c;
    const int a = place_element(c, kResistor, 100, 100).index;
    const int s = place_element(c, kSpdtSwitch, 300, 300).index;
    // The pole now shares the resistor's terminal 2 id. The lookup must give the resistor's x, 100
    // + 35 = 135, and not a point at the switch near 300.
    c.ddszkg[s].pole_id = c.two_obj[a].term2_id;  // as only a damaged file holds
    TerminalMap map;
    map.rebuild(c);
    ASSERT_TRUE(map.find(c.two_obj[a].term2_id));
    EXPECT_EQ(map.find(c.two_obj[a].term2_id)->x, 135);
    EXPECT_FALSE(map.find(c.ddszkg[s].pole2_id));
}

}  // namespace
}  // namespace ampelora::test

namespace ampelora::test {
namespace {

TEST(WireDrawing, WiresReachingFarOffTheCanvasShowWhatLiesOnIt) {
    // The path leaves by the left edge, passes below and to the right of the canvas, runs out to a
    // very distant point and comes back. Those coordinates fit an int, but their products do not
    // fit 32 bits.
    WireScene s({100, 100}, {200, 100},
                {{-500, 100}, {-500, 2000}, {1500, 2000}, {1500, 100}, {1'000'000'000, -1'000'000'000}, {1100, 100}});
    s.c.dianxian[s.wire].current = 0.5;
    BlankBench b;
    b.draw(s.c, arrows_on());
    EXPECT_EQ(b.canvas.pixel(50, 99), kWireColor);
    EXPECT_EQ(b.canvas.pixel(0, 100), kWireColor);
    // The returning segment comes into (1100, 100) at almost 45 degrees, so 50 pixels to the right
    // of that point it is 50 pixels higher.
    EXPECT_TRUE(b.inked(1150, 50));  // on its way to the far point
    EXPECT_EQ(b.canvas.pixel(650, 99), kWireColor);
}

}  // namespace
}  // namespace ampelora::test

namespace ampelora::test {
namespace {

TEST(WireDrawing, OtherCanvasFormatsGetTheSameWires) {
    BentWire s;
    s.c.dianxian[s.wire].current = 0.3;
    BlankBench b;
    b.canvas = QImage(1200, 800, QImage::Format_RGB888);
    b.draw(s.c, arrows_on());
    EXPECT_EQ(b.canvas.pixel(200, 99), kWireColor);
    EXPECT_EQ(b.canvas.pixel(299, 250), kWireColor);
    EXPECT_EQ(b.canvas.pixel(300, 100), kOlivePixel);
    for (const auto& [x, y] : BentWire::inside_heads()) EXPECT_FALSE(b.white_around(x, y, 0)) << x << "," << y;
}

}  // namespace
}  // namespace ampelora::test
