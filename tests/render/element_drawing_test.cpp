// Canvas checks of the elements: where each picture lands and which one,
// needles, the slider, read-out boxes, lights, lamp pictures and frames.
#include <gtest/gtest.h>

#include <functional>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "test_pictures.h"

namespace ampelora::test {
namespace {

// Draws small circuits on an off-screen canvas and reads single pixels back to see what landed
// where. A test places elements, sets the fields of their records that the drawing depends on,
// calls draw() on a DrawingRig and compares pixels with slot_color(), lamp_color() or fixed
// colours, so that a pixel's colour tells which picture was used. Drawing can also change the
// circuit: relays, fuses and lamps update their records, and the rig's resolve_pending and
// recorded sound events show it. State therefore has to be set between placing and drawing.
constexpr QRgb kRedPixel = 0xFFFF0000;
constexpr QRgb kBlackPixel = 0xFF000000;

// The index returned counts within the table of the element's own kind. A refused placement is
// reported, but the test goes on.
int place(Circuit& c, int kind, int x, int y) {
    const PlacementResult p = place_element(c, kind, x, y);
    EXPECT_TRUE(p.placed) << kind;
    return p.index;
}

// The bitmap is larger than 1200 x 800 on a wide screen: an element drawn
// beyond that and then removed must leave no picture behind.
TEST(Background, ClearsTheWholeCanvas) {
    DrawingRig b;
    Circuit c;
    place(c, kResistor, 1250, 850);
    b.draw(c);
    // Proves that the resistor really was painted out there; without this the white pixels checked
    // later would show nothing.
    ASSERT_NE(b.at(1250, 850), kWhitePixel);
    // Empties the circuit but not the canvas, so only the second draw can remove the old picture.
    c.reset_tables();
    b.draw(c);
    for (const QPoint p : {QPoint(0, 0), QPoint(1199, 799), QPoint(1200, 0), QPoint(0, 800), QPoint(1250, 850),
                           QPoint(1299, 899)})
        EXPECT_EQ(b.at(p.x(), p.y()), kWhitePixel) << p.x() << "," << p.y();
}

struct KindCase {
    const char* name;
    int kind;
    // Number of the picture expected on the canvas, the argument of slot_color().
    int slot;
    int posts;  // its terminals
    // Brings the placed record into the state that selects the picture, before the draw.
    std::function<void(Circuit&, int index)> state;
};

void none(Circuit&, int) {}

// A kind whose picture depends on its state is listed once for each state: a fuse shows picture 25
// while intact and 26 once blown. The relay is set through its coil current and not through
// pulled_in, because the drawing derives pulled_in from that current.
const KindCase kKindCases[] = {
    {"resistor", kResistor, 1, 2, none},
    {"power supply", kPowerSupply, 10, 2, none},
    {"digital voltmeter", kDigitalVoltmeter, 14, 2, none},
    {"digital ammeter", kDigitalAmmeter, 15, 2, none},
    {"switch open", kSpstSwitch, 17, 2, [](Circuit& c, int i) { c.two_obj[i].open = 1; }},
    {"switch closed", kSpstSwitch, 18, 2, [](Circuit& c, int i) { c.two_obj[i].open = 0; }},
    {"fuse intact", kFuse, 25, 2, none},
    {"fuse blown", kFuse, 26, 2, [](Circuit& c, int i) { c.two_obj[i].open = 1; }},
    {"rheostat", kRheostat, 2, 4, none},
    {"resistance wire", kResistanceWire, 3, 2, none},
    {"resistance box", kResistanceBox, 4, 2, none},
    {"dry cell", kDryCell, 5, 2, none},
    {"storage battery", kStorageBattery, 6, 2, none},
    {"dry battery pack", kDryBatteryPack, 7, 2, none},
    {"storage battery pack", kStorageBatteryPack, 8, 2, none},
    {"9 V battery", kNineVoltBattery, 9, 2, none},
    {"voltmeter", kVoltmeter, 11, 3, none},
    {"ammeter", kAmmeter, 12, 3, none},
    {"galvanometer", kGalvanometer, 13, 2, none},
    {"ohmmeter", kDigitalOhmmeter, 16, 2, none},
    {"signal lamp", kSignalLamp, 23, 2, none},
    {"bell", kBell, 24, 2, none},
    {"spdt off", kSpdtSwitch, 19, 3, [](Circuit& c, int i) { c.ddszkg[i].position = 0; }},
    {"spdt left", kSpdtSwitch, 20, 3, [](Circuit& c, int i) { c.ddszkg[i].position = 1; }},
    {"spdt right", kSpdtSwitch, 21, 3, [](Circuit& c, int i) { c.ddszkg[i].position = 2; }},
    {"relay released", kRelay, 28, 4, none},
    {"relay pulled in", kRelay, 29, 4, [](Circuit& c, int i) { c.dcjdq[i].coil_current = 0.2; }},
    {"diode", kDiode, 27, 2, none},
};

// Top left corner of the picture and its size.
QRect picture_rect(const Circuit& c, int kind, int index) {
    // Stays null unless the slot is listed, so the rheostat's picture has to be among
    // slot_pictures().
    const SlotPicture* pic = nullptr;
    const auto find = [&](int slot) {
        for (const SlotPicture& p : slot_pictures())
            if (p.slot == slot) pic = &p;
    };
    switch (find_kind(kind)->table) {
        case TableId::TwoObj: {
            const TwoObjRecord& t = c.two_obj[index];
            // These pictures sit one row lower than their frame. With half size 42 x 11 at (400,
            // 300), the picture starts at (358, 290) and measures 84 x 22. Index 1 holds the half
            // size for the variant these cases use.
            return QRect(t.x - t.half_size[1].dx, t.y - t.half_size[1].dy + 1, 2 * t.half_size[1].dx,
                         2 * t.half_size[1].dy);
        }
        // The position comes from fixed half sizes but the extent from the test picture itself.
        case TableId::Hdbzq: find(2); return QRect(c.hdbzq[index].x - 67, c.hdbzq[index].y - 22, pic->width, pic->height);
        case TableId::Vbiao: return QRect(c.vbiao[index].x - 60, c.vbiao[index].y - 54, 120, 108);
        case TableId::Abiao: return QRect(c.abiao[index].x - 60, c.abiao[index].y - 54, 120, 108);
        case TableId::Ddszkg: return QRect(c.ddszkg[index].x - 53, c.ddszkg[index].y - 34, 106, 68);
        case TableId::Dcjdq: return QRect(c.dcjdq[index].x - 43, c.dcjdq[index].y - 29, 86, 58);
    }
    return {};
}

TEST(ElementPictures, EveryKindShowsItsPictureWithPostsUnderItsTerminals) {
    for (const KindCase& k : kKindCases) {
        SCOPED_TRACE(k.name);
        DrawingRig b;
        Circuit c;
        const int index = place(c, k.kind, 400, 300);
        k.state(c, index);
        b.draw(c);
        const QRect r = picture_rect(c, k.kind, index);
        // The upper corners are probed one pixel inside the picture, on its plain colour and clear
        // of its outermost row and column.
        EXPECT_EQ(b.at(r.left() + 1, r.top() + 1), slot_color(k.slot));
        EXPECT_EQ(b.at(r.right() - 1, r.top() + 1), slot_color(k.slot));
        // The see-through key leaves the canvas white.
        EXPECT_EQ(b.at(r.left(), r.bottom()), kWhitePixel);
        int terminals = 0;
        for_each_terminal(c, [&](const Terminal& t) {
            EXPECT_EQ(b.at(t.position.x, t.position.y), kPost) << "terminal id " << t.id;
            ++terminals;
            // Returning false lets the walk go on to the next terminal; the count below needs them
            // all.
            return false;
        });
        // Guards against a walk that visits too few terminals and so checks too few posts.
        EXPECT_EQ(terminals, k.posts);
    }
}

TEST(ElementPictures, ARelayFollowsItsCoilCurrentAsItIsDrawn) {
    DrawingRig b;
    Circuit c;
    const int i = place(c, kRelay, 300, 300);
    // The limit itself counts as enough: 0.1 pulls the relay in, 0.0999 releases it.
    c.dcjdq[i].coil_current = 0.1;  // exactly the pull-in current
    b.draw(c);
    EXPECT_EQ(c.dcjdq[i].pulled_in, 1);
    EXPECT_EQ(b.resolve_pending, 1);
    // Cleared by hand, so that the 1 expected after the second draw can only come from the
    // release.
    b.resolve_pending = 0;
    c.dcjdq[i].coil_current = 0.0999;
    b.draw(c);
    EXPECT_EQ(c.dcjdq[i].pulled_in, 0);
    EXPECT_EQ(b.resolve_pending, 1);
    // One pixel inside the upper left corner of the released picture, whose half size is 43 x 29.
    EXPECT_EQ(b.at(300 - 42, 300 - 28), slot_color(28));
}

TEST(ElementPictures, AFuseBlowsOnceWithItsSound) {
    DrawingRig b;
    Circuit c;
    const int i = place(c, kFuse, 300, 300);
    // Exactly 1.0 leaves the fuse whole; it blows above that, in either direction of the current,
    // as -1.0001 shows.
    c.two_obj[i].current = 1.0;
    b.draw(c);
    EXPECT_EQ(c.two_obj[i].open, 0);
    EXPECT_TRUE(b.sound.events.empty());
    c.two_obj[i].current = -1.0001;
    b.draw(c);
    // The second draw finds the fuse already open and must not play the sound again.
    b.draw(c);
    EXPECT_EQ(c.two_obj[i].open, 1);
    EXPECT_EQ(b.sound.events, std::vector<std::string>{std::string("play ") + kFuseSound});
    EXPECT_EQ(b.at(300 - 33, 300 - 5), slot_color(26));
}

struct LampCase {
    const char* name;
    double volts, amps;
    int picture;
};

TEST(LampPicture, BrightnessFollowsThePowerAndBurntLampsGoDark) {
    // Rated 10 W at brightness 8, at most 1.5 A.
    const LampCase cases[] = {
        {"rated power", 10, 1, 8},   {"quarter", 5, 0.5, 2},     {"eighth", 2.5, 0.5, 1},
        {"no current", 0, 0, 1},     {"double", 20, 1, 10},      {"too much current", 1, 1.6, 11},
    };
    for (const LampCase& l : cases) {
        SCOPED_TRACE(l.name);
        DrawingRig b;
        Circuit c;
        const int i = place(c, kLamp, 300, 300);
        c.two_obj[i].v_term2 = l.volts;
        c.two_obj[i].current = l.amps;
        b.draw(c);
        EXPECT_EQ(b.renderer->lamp_slot(), l.picture);
        // One pixel inside the upper left corner: the lamp picture starts at (286, 278) for a half
        // size of 14 x 23 and the usual one-row shift.
        EXPECT_EQ(b.at(300 - 14 + 1, 300 - 23 + 2), lamp_color(l.picture));
        EXPECT_EQ(c.two_obj[i].open, l.picture == 11 ? 1 : 0);
        // Burning out opens the lamp and so asks for the circuit to be solved again; a mere change
        // of brightness does not.
        EXPECT_EQ(b.resolve_pending, l.picture == 11 ? 1 : 0);
    }
}

// The renderer keeps one lamp picture between elements. The second lamp gets no voltage or current
// here, yet it shows picture 8, left over from the first. This depends on the bright lamp being
// drawn earlier.
TEST(LampPicture, ALampOfAnotherVariantShowsThePictureChosenLast) {
    DrawingRig b;
    Circuit c;
    const int bright = place(c, kLamp, 200, 300);
    c.two_obj[bright].v_term2 = 10;
    c.two_obj[bright].current = 1;
    const int other = place(c, kLamp, 400, 300);
    c.two_obj[other].variant = 2;
    // Variant 2 reads its half size from entry 2, which is filled in here to match the lamp
    // picture.
    c.two_obj[other].half_size[2] = Offset{14, 23};
    b.draw(c);
    EXPECT_EQ(b.renderer->lamp_slot(), 8);
    EXPECT_EQ(b.at(400 - 13, 300 - 21), lamp_color(8));
}

struct NeedleCase {
    const char* name;
    int kind;
    double deflection;
    // Where the needle's line is aimed for a meter at (100, 100), whose pivot is then (99, 116).
    Point end;
};

TEST(Needles, EndAtTheirAngleWithoutTheEndPixel) {
    // The ends lie 60 pixels from the pivot. At zero the angle is 143.664 degrees, so x = 99 -
    // 48.3 and y = 116 - 35.5, which gives (50, 80). A deflection of -1 would reach 179.44 degrees
    // on the same scale, but its expected end (47, 86) fits 150 degrees: the needle stops a little
    // below zero.
    const NeedleCase cases[] = {
        {"voltmeter at zero", kVoltmeter, 0, {50, 80}},     {"voltmeter half scale", kVoltmeter, 1.5, {99, 56}},
        {"voltmeter full scale", kVoltmeter, 3, {147, 80}}, {"voltmeter below zero", kVoltmeter, -1, {47, 86}},
        {"ammeter full scale", kAmmeter, 3, {147, 80}},     {"galvanometer at rest", kGalvanometer, 0, {99, 56}},
    };
    for (const NeedleCase& n : cases) {
        SCOPED_TRACE(n.name);
        DrawingRig b;
        Circuit c;
        const int i = place(c, n.kind, 100, 100);
        if (n.kind == kVoltmeter) c.vbiao[i].v_inner = n.deflection;
        // The ammeter's needle follows v_end at a far smaller scale: 3e-8 there is full
        // deflection.
        if (n.kind == kAmmeter) c.abiao[i].v_end = n.deflection * 1e-8;
        b.draw(c);
        EXPECT_EQ(b.at(99, 116), kRedPixel) << "pivot";
        // The line leaves out its last pixel, so the end itself keeps the picture's colour, while
        // a pixel next to it must be red.
        EXPECT_NE(b.at(n.end.x, n.end.y), kRedPixel) << "end pixel";
        int red_neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) red_neighbours += b.at(n.end.x + dx, n.end.y + dy) == kRedPixel;
        EXPECT_GE(red_neighbours, 1);
        // The halfway point is cut to whole pixels, (74, 98) for the needle at zero, and the line
        // may pass beside it. Any red pixel in the 3 x 3 square around it therefore counts.
        const int mx = (99 + n.end.x) / 2, my = (116 + n.end.y) / 2;
        int red_mid = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) red_mid += b.at(mx + dx, my + dy) == kRedPixel;
        EXPECT_GE(red_mid, 1);
    }
}

TEST(Slider, ADarkFivePixelStrokeWithALightCore) {
    // The slider covers 60 pixels starting 31 left of the element: at x = 200, position 0 is
    // column 169, 0.5 is 169 + 30 = 199 and 1 is 229.
    const std::pair<double, int> cases[] = {{0.5, 199}, {0.0, 169}, {1.0, 229}};
    for (const auto& [slider, sx] : cases) {
        SCOPED_TRACE(slider);
        DrawingRig b;
        Circuit c;
        const int i = place(c, kRheostat, 200, 300);
        c.hdbzq[i].slider = slider;
        b.draw(c);
        for (int y = 300 - 17; y <= 300 - 10; ++y) {
            // The stroke covers columns sx - 2 to sx + 2. Its light core is two pixels wide, sx -
            // 1 and sx, so the dark edge is one pixel on the left and two on the right.
            EXPECT_EQ(b.at(sx, y), qRgb(200, 200, 200));
            EXPECT_EQ(b.at(sx - 1, y), qRgb(200, 200, 200));
            EXPECT_EQ(b.at(sx - 2, y), qRgb(100, 100, 100));
            EXPECT_EQ(b.at(sx + 1, y), qRgb(100, 100, 100));
            EXPECT_EQ(b.at(sx + 2, y), qRgb(100, 100, 100));
            EXPECT_EQ(b.at(sx - 3, y), slot_color(2));
            EXPECT_EQ(b.at(sx + 3, y), slot_color(2));
        }
    }
}

struct FrameCase {
    const char* name;
    int kind;
    int hx, hy;
};

TEST(SelectionFrame, RedOutlineOfTheGrabBoxOnlyAroundTheSelectedRecord) {
    const FrameCase cases[] = {
        {"resistor", kResistor, 42, 11}, {"voltmeter", kVoltmeter, 60, 54}, {"ammeter", kAmmeter, 60, 54},
        {"spdt", kSpdtSwitch, 53, 34},   {"relay", kRelay, 43, 29},         {"rheostat", kRheostat, 67, 22},
        {"galvanometer", kGalvanometer, 60, 54},
    };
    for (const FrameCase& f : cases) {
        SCOPED_TRACE(f.name);
        DrawingRig b;
        Circuit c;
        place(c, f.kind, 200, 200);
        place(c, f.kind, 600, 400);
        // The second number selects the record, so of the two elements only the one at (600, 400)
        // gets a frame.
        const ViewState view{f.kind, 1, 0, 0, 0};
        b.draw(c, view);
        const int x = 600, y = 400;
        EXPECT_EQ(b.at(x - f.hx, y - f.hy), kRedPixel);
        // The outline's last column and row are x + hx - 1 and y + hy - 1. For the resistor it
        // runs from (558, 389) to (641, 410), and the checks further down find no red one pixel
        // beyond.
        EXPECT_EQ(b.at(x + f.hx - 1, y + f.hy - 1), kRedPixel);
        EXPECT_EQ(b.at(x, y - f.hy), kRedPixel);
        EXPECT_EQ(b.at(x - f.hx, y), kRedPixel);
        EXPECT_NE(b.at(x + f.hx, y), kRedPixel);
        EXPECT_NE(b.at(x, y + f.hy), kRedPixel);
        // The first pixel inside the corner is not red, so the frame is an outline and not a
        // filled box.
        EXPECT_NE(b.at(x - f.hx + 1, y - f.hy + 1), kRedPixel);
        EXPECT_NE(b.at(200 - f.hx, 200 - f.hy), kRedPixel) << "record 0 is not selected";
    }
}

TEST(DigitalMeters, ASelectedMeterKeepsItsFilledReadOutBox) {
    DrawingRig b;
    Circuit c;
    place(c, kDigitalVoltmeter, 300, 300);
    // Selected on purpose: the red frame is drawn without a fill, and this must not carry over to
    // the read-out box, which needs its black one.
    b.draw(c, ViewState{kDigitalVoltmeter, 0, 0, 0, 0});
    EXPECT_EQ(b.at(300 - 36, 300 - 35), kRedPixel);
    // The box covers columns 272 to 327 and rows 295 to 311. Three of its corners are probed, then
    // the pixels just past its right, left and lower edges, which must still show the picture.
    EXPECT_EQ(b.at(300 - 28, 300 - 5), kBlackPixel);
    EXPECT_EQ(b.at(300 + 27, 300 + 11), kBlackPixel);
    EXPECT_EQ(b.at(300 + 27, 300 - 5), kBlackPixel);
    EXPECT_EQ(b.at(300 + 28, 300 + 11), slot_color(14));
    EXPECT_EQ(b.at(300 - 29, 300), slot_color(14));
    EXPECT_EQ(b.at(300, 300 + 12), slot_color(14));
}

TEST(SignalLamp, LitFromItsLightingCurrentInItsColour) {
    // Lit from a magnitude of 0.1 upwards, whichever way the current flows.
    const std::pair<double, bool> cases[] = {{0.1, true}, {-0.2, true}, {0.0999, false}};
    for (const auto& [current, lit] : cases) {
        SCOPED_TRACE(current);
        DrawingRig b;
        Circuit c;
        const int i = place(c, kSignalLamp, 300, 300);
        c.two_obj[i].current = current;
        // The lowest byte is red, then green, then blue: 0x0080FF gives red 255, green 128 and
        // blue 0, unlike the order in a QRgb.
        signal_lamp_colour(c.two_obj[i]) = 0x0080FF;  // orange
        b.draw(c);
        EXPECT_EQ(b.at(298, 300), lit ? qRgb(255, 128, 0) : slot_color(23));
        EXPECT_EQ(b.at(298, 300 - 10), lit ? qRgb(255, 128, 0) : slot_color(23));
        // Ten pixels to the right lies outside the light, so the picture stays visible there even
        // when the lamp is lit.
        EXPECT_EQ(b.at(300 + 10, 300), slot_color(23));
    }
}

TEST(ResistorLabel, NameTwoSpacesValueAndUnitAboveThePicture) {
    Circuit c;
    const int i = place(c, kResistor, 300, 300);
    TwoObjRecord& r = c.two_obj[i];
    // Records keep names in GBK, while the label is compared with UTF-8 text, so the name is
    // converted on the way in and again for the label.
    r.name = utf8_to_gbk("电阻");
    r.r = 4.7;
    EXPECT_EQ(resistor_label(r), "电阻  4.7欧姆");
    r.r = 5e-5;
    // Small values switch to a capital E, with no zero padding in the exponent.
    EXPECT_EQ(resistor_label(r), "电阻  5E-5欧姆");

    // Counts the pixels that are not white in the 15 rows above the element's frame, 274 to 288.
    // Each call uses a new rig, so no ink from an earlier draw is counted.
    const auto ink_above = [&](int show) {
        DrawingRig b;
        c.two_obj[i].show_label = show;
        b.draw(c);
        int ink = 0;
        for (int y = 300 - 11 - 15; y < 300 - 11; ++y)
            for (int x = 300 - 42 + 10; x < 300 + 42; ++x) ink += b.at(x, y) != kWhitePixel;
        return ink;
    };
    EXPECT_EQ(ink_above(0), 0);
    // Asks only for some ink and not for exact letter shapes, which depend on the font installed.
    EXPECT_GT(ink_above(1), 20);
}

}  // namespace
}  // namespace ampelora::test

namespace ampelora::test {
namespace {

TEST(Rheostat, OneDrawnByIndexLooksAsInTheFullRedraw) {
    Circuit c;
    const int first = place(c, kRheostat, 200, 200);
    const int second = place(c, kRheostat, 500, 260);
    c.hdbzq[first].slider = 0.2;
    c.hdbzq[second].slider = 0.9;
    DrawingRig full;
    full.draw(c, ViewState{kRheostat, 1, 0, 0, 0});

    DrawingRig single;
    SilentSound silent;
    const ViewState view{kRheostat, 1, 0, 0, 0};
    // The background has to be painted first, then the rheostats in table order, so that both
    // canvases are built up alike.
    single.renderer->Draw_back(single.canvas_);
    single.renderer->Draw_hdbzq_i(single.canvas_, Scene{c, view, single.resolve_pending, silent}, first);
    single.renderer->Draw_hdbzq_i(single.canvas_, Scene{c, view, single.resolve_pending, silent}, second);
    // Compares the whole canvas, which includes both slider positions and the selection frame of
    // the second rheostat.
    EXPECT_TRUE(single.canvas_ == full.canvas_);
}

}  // namespace
}  // namespace ampelora::test
