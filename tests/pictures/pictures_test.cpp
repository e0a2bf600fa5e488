// The pictures and sounds the build draws: sizes, the see-through key,
// binding posts on the terminals, dials that agree with the needle, and
// sounds that fit the bell's 100 ms restarts.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cmath>
#include <numbers>
#include <queue>
#include <vector>

namespace {

// Checks the generated pictures and sounds as files, without running the program's own drawing
// code. The expected() table gives each apparatus picture its half size and terminal offsets;
// reference() turns an offset into a picture pixel, and the pixel helpers then look for posts,
// specks and holes there. Other tests sample dial marks along the needle's ray, compare the
// average colour of the lamp steps, and measure loudness in samples that read_wave() decodes.
// Files come from the run directory, while lamp and box pictures come from Qt resources.
const QString kRun = QString::fromUtf8(AMPELORA_RUN_DIR);
constexpr QRgb kKey = 0xFFFFFFFF;  // the canvas white: see-through

// Counted from the element's reference point, not from the picture's corner; y grows downwards.
struct Offset {
    int dx, dy;
};

// Picture, half size, terminal offsets. Two-terminal kinds are drawn one
// pixel lower than their frame, so their terminals sit one row higher.
struct Expected {
    const char* file;
    // Half the picture's width and height: 42 and 11 stand for a picture of 84 x 22 pixels.
    int hx, hy;
    bool two_terminal;
    std::vector<Offset> terminals;
};

const std::vector<Expected>& expected() {
    static const std::vector<Expected> table = {
        {"普通电阻1.obj", 42, 11, true, {{-37, -2}, {35, -2}}},
        {"滑动变阻器1.obj", 67, 22, false, {{-63, -15}, {62, -15}, {-63, 6}, {62, 6}}},
        {"电阻丝1.obj", 40, 12, true, {{-37, 0}, {37, 0}}},
        {"变阻箱.obj", 61, 38, true, {{-56, -18}, {-56, 16}}},
        {"干电池1.obj", 47, 14, true, {{-43, -1}, {43, -1}}},
        {"蓄电池.obj", 32, 41, true, {{-12, -33}, {12, -33}}},
        {"干电池组.obj", 52, 18, true, {{-48, 0}, {48, 0}}},
        {"蓄电池组.obj", 43, 49, true, {{-23, -29}, {19, -41}}},
        {"9v电池.obj", 20, 40, true, {{-8, -34}, {8, -34}}},
        {"超级电源1.obj", 41, 21, true, {{-25, -19}, {23, -19}}},
        {"3_15v电压表.obj", 60, 54, false, {{-37, 50}, {6, 50}, {33, 50}}},
        {"06_3a电流表.obj", 60, 54, false, {{-37, 50}, {33, 50}, {6, 50}}},
        {"灵敏电流计1.obj", 60, 54, true, {{-37, 50}, {33, 50}}},
        {"电压表00.obj", 36, 35, true, {{-17, 29}, {17, 29}}},
        {"电流表00.obj", 36, 35, true, {{-17, 29}, {17, 29}}},
        {"欧姆表00.obj", 36, 35, true, {{-17, 29}, {17, 29}}},
        {"开关_1开.obj", 47, 28, true, {{-36, 15}, {33, 15}}},
        {"开关_1合.obj", 47, 28, true, {{-36, 15}, {33, 15}}},
        {"单刀双掷开关_开.obj", 53, 34, false, {{-48, 9}, {0, 27}, {46, 9}}},
        {"单刀双掷开关_左.obj", 53, 34, false, {{-48, 9}, {0, 27}, {46, 9}}},
        {"单刀双掷开关_右.obj", 53, 34, false, {{-48, 9}, {0, 27}, {46, 9}}},
        {"信号灯1.obj", 31, 13, true, {{-24, 0}, {21, 0}}},
        {"电铃_1不震.obj", 26, 34, true, {{-18, -29}, {16, -29}}},
        {"保险丝1.obj", 34, 7, true, {{-30, -1}, {29, -1}}},
        {"保险丝2.obj", 34, 7, true, {{-30, -1}, {29, -1}}},
        {"二极管1.obj", 33, 8, true, {{-26, -1}, {28, -1}}},
        {"继电器_1开.obj", 43, 29, false, {{-36, 24}, {-10, 24}, {38, -2}, {38, 12}}},
        {"继电器_1合.obj", 43, 29, false, {{-36, 24}, {-10, 24}, {38, -2}, {38, 12}}},
    };
    return table;
}

// The element's reference point (x, y) in picture pixels.
QPoint reference(const Expected& e) { return QPoint(e.hx, e.hy - (e.two_terminal ? 1 : 0)); }

// RGB32 pixels read back with alpha 0xFF, so they can be compared directly with kKey. A file that
// cannot be read comes back as a null image, which callers catch by isNull() or by its empty size.
QImage load(const QString& path) {
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

QImage obj(const char* file) { return load(kRun + "/obj/" + QString::fromUtf8(file)); }

// Every post ends in the same brass screw tip, where the wire is clamped.
bool is_post_tip(QRgb c) {
    // Accepts red 200 to 228, green 158 to 186 and blue 60 to 88, which leaves room for shading
    // and smoothed edges.
    return std::abs(qRed(c) - 214) <= 14 && std::abs(qGreen(c) - 172) <= 14 && std::abs(qBlue(c) - 74) <= 14;
}

// The tip covers the terminal's pixel and its four neighbours, and ends
// within three pixels on every side, so the post is centred on the pixel.
bool post_centred_on(const QImage& img, QPoint at) {
    // The tip must be wholly inside the picture here: a neighbour beyond the edge fails the check.
    for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        if (!img.valid(at + d) || !is_post_tip(img.pixel(at + d))) return false;
    // Beyond the edge counts as ended here. The left terminal of 超级电源1.obj is at (16, 1), so the
    // point three above it has y = -2 and is skipped.
    for (const QPoint d : {QPoint(3, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(0, -3)})
        if (img.valid(at + d) && is_post_tip(img.pixel(at + d))) return false;
    return true;
}

// The three channels must average below 100: (99, 99, 99) sums to 297 and is dark, (100, 100, 100)
// is not.
bool is_dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 300; }

// Small patches of the key colour enclosed by the drawing: specks where the
// canvas would show through the apparatus. Open gaps of a frame (between a
// relay's coil and its contacts, say) are larger and may stay see-through.
int enclosed_key_specks(const QImage& img) {
    constexpr int kSpeck = 16;
    const int w = img.width(), h = img.height();
    // Patch number of each pixel in row order; -1 means not reached yet, or not the key colour.
    std::vector<int> region(w * h, -1);
    int specks = 0, next = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (region[y0 * w + x0] >= 0 || img.pixel(x0, y0) != kKey) continue;
            // Flood one patch; note whether it reaches the border.
            std::queue<QPoint> todo;
            todo.emplace(x0, y0);
            // Pixels are numbered when they are queued, not when they are taken out, so none
            // enters the queue twice and size stays exact.
            region[y0 * w + x0] = next;
            int size = 0;
            bool border = false;
            while (!todo.empty()) {
                const QPoint p = todo.front();
                todo.pop();
                ++size;
                border |= p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                // Only the four straight neighbours connect. Two key pixels that touch at a corner
                // are separate patches, so a diagonal line of the drawing does enclose what lies
                // behind it.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h) continue;
                    if (region[q.y() * w + q.x()] >= 0 || img.pixel(q) != kKey) continue;
                    region[q.y() * w + q.x()] = next;
                    todo.push(q);
                }
            }
            ++next;
            // A closed patch of 15 pixels is a speck, one of 16 is an open gap. A patch that
            // reaches the border belongs to the surroundings whatever its size.
            specks += !border && size < kSpeck;
        }
    return specks;
}

// QRect's bottom() and right() are the last pixels inside the area, hence <= in both loops. The
// area has to lie within the picture.
void expect_opaque(const QImage& img, const QRect& area) {
    int holes = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) holes += img.pixel(x, y) == kKey;
    EXPECT_EQ(holes, 0) << "see-through pixels under the drawing area";
}

TEST(ApparatusPictures, FillTheirFrameWithPostsOnEveryTerminal) {
    for (const Expected& e : expected()) {
        SCOPED_TRACE(e.file);
        const QImage img = obj(e.file);
        // Leaves the whole test, so the pictures later in the table go unchecked once one cannot
        // be loaded.
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(2 * e.hx, 2 * e.hy));
        EXPECT_EQ(img.pixel(0, img.height() - 1), kKey);
        EXPECT_EQ(enclosed_key_specks(img), 0);
        // For 普通电阻1.obj the reference is (42, 10), one row above the middle, and its first offset
        // (-37, -2) puts a post at (5, 8).
        const QPoint ref = reference(e);
        for (const Offset& t : e.terminals) {
            const QPoint at = ref + QPoint(t.dx, t.dy);
            EXPECT_TRUE(post_centred_on(img, at)) << "no post centred on (" << at.x() << ", " << at.y() << ")";
        }
    }
}

TEST(ApparatusPictures, AreBitmapFilesDespiteTheirExtension) {
    std::vector<QString> paths;
    for (const Expected& e : expected()) paths.push_back(kRun + "/obj/" + QString::fromUtf8(e.file));
    paths.push_back(kRun + "/obj/Formbzx.obj");
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Read as raw bytes, since load() converts any depth to 32 bits and accepts other formats.
        // Thirty bytes reach just past the bit depth, which a BMP keeps as a little-endian 16-bit
        // number at offset 28: 14 bytes of file header and 14 into the info header.
        const QByteArray head = f.read(30);
        ASSERT_EQ(head.size(), 30);
        EXPECT_EQ(head.left(2), QByteArray("BM"));
        EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + 28), 24) << "bits per pixel";
    }
}

// The needle turns about (x - 1, y + 16); its angle for a deflection d.
struct Dial {
    const char* file;
    // In the deflection units of the angle formula below, where 3 is full scale, and not in volts
    // or amperes of a chosen range.
    std::vector<double> marks;  // deflections that carry a main mark
    bool centre_zero;
};

TEST(MeterDials, CarryTheirMarksWhereTheNeedlePoints) {
    const std::vector<Dial> dials = {
        {"3_15v电压表.obj", {0, 0.5, 1, 1.5, 2, 2.5, 3}, false},
        {"06_3a电流表.obj", {0, 0.5, 1, 1.5, 2, 2.5, 3}, false},
        {"灵敏电流计1.obj", {-3, -2, -1, 0, 1, 2, 3}, true},
    };
    for (const Dial& dial : dials) {
        const Expected* e = nullptr;
        for (const Expected& x : expected())
            if (QString::fromUtf8(x.file) == QString::fromUtf8(dial.file)) e = &x;
        ASSERT_NE(e, nullptr);
        const QImage img = obj(dial.file);
        ASSERT_FALSE(img.isNull());
        // The added half moves the pivot to the centre of its pixel, so that cutting off the
        // fraction later gives the pixel the ray passes through. For the voltmeter this is (59.5,
        // 70.5).
        const QPointF pivot = QPointF(reference(*e) + QPoint(-1, 16)) + QPointF(0.5, 0.5);
        for (const double d : dial.marks) {
            SCOPED_TRACE(testing::Message() << dial.file << " d = " << d);
            // Degrees counterclockwise from the right. A scale with zero at its left end runs from
            // 143.664 at 0 through 90 at 1.5 to 36.336 at 3; a centre-zero scale covers the same
            // arc from -3 to 3, with 0 at 90.
            const double deg = dial.centre_zero ? 143.664 - d / 6 * 107.328 - 53.664 : 143.664 - d / 3 * 107.328;
            const double a = deg * std::numbers::pi / 180;
            // The needle's own pixels stray by up to one, so a mark counts
            // when it is on the ray's pixel or a pixel beside it.
            int dark = 0;
            // Three distances across the ring of marks. At 90 degrees on the voltmeter, r = 53
            // gives (59.5, 17.5), which is pixel (59, 17).
            for (const double r : {51.5, 53.0, 54.5}) {
                // The sine is subtracted because picture rows grow downwards.
                const QPointF q = pivot + QPointF(r * std::cos(a), -r * std::sin(a));
                const QPoint at(static_cast<int>(q.x()), static_cast<int>(q.y()));
                bool found = false;
                for (const QPoint beside : {QPoint(0, 0), QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    found |= is_dark(img.pixel(at + beside));
                dark += found;
            }
            // Two of the three distances suffice, so a mark may start or stop slightly off the
            // ring, while a single dark pixel is not taken for a mark.
            EXPECT_GE(dark, 2) << "no mark under the needle";
        }
    }
}

TEST(ApparatusPictures, AreSolidUnderWhatTheProgramDrawsOnThem) {
    for (const char* file : {"电压表00.obj", "电流表00.obj", "欧姆表00.obj"}) {
        SCOPED_TRACE(file);
        const QImage img = obj(file);
        ASSERT_FALSE(img.isNull());
        const QPoint r(36, 34);
        // The read-out box, from 28 left to 27 right and from 5 above to 11 below the reference.
        // The box that the canvas test of the digital meters expects has the same bounds.
        expect_opaque(img, QRect(QPoint(r.x() - 28, r.y() - 5), QPoint(r.x() + 27, r.y() + 11)));
    }
    {
        SCOPED_TRACE("rheostat bar");
        const QImage img = obj("滑动变阻器1.obj");
        ASSERT_FALSE(img.isNull());
        const QPoint r(67, 22);
        // The light core of the slider travels from 31 left to 29 right of the reference, as the
        // canvas test of the slider expects for positions 0 and 1. A key pixel here would let the
        // canvas show beside it.
        expect_opaque(img, QRect(QPoint(r.x() - 31, r.y() - 18), QPoint(r.x() + 29, r.y() - 9)));
    }
    {
        SCOPED_TRACE("signal lamp lens");
        const QImage img = obj("信号灯1.obj");
        ASSERT_FALSE(img.isNull());
        const QPoint r(31, 12);
        // The lens area is centred two pixels left of the reference, at x = 29 of the picture.
        expect_opaque(img, QRect(QPoint(r.x() - 9, r.y() - 7), QPoint(r.x() + 5, r.y() + 7)));
    }
}

TEST(WindowPictures, HaveTheirWindowSizes) {
    const struct {
        QString path;
        QSize size;
    } windows[] = {
        {kRun + "/obj/Formbzx.obj", {333, 237}},
        {kRun + "/show.bmp", {253, 169}},
        {kRun + "/warning.bmp", {245, 321}},
    };
    for (const auto& w : windows) {
        // No null check is needed: a missing file has an empty size and fails the comparison.
        SCOPED_TRACE(w.path.toStdString());
        EXPECT_EQ(load(w.path).size(), w.size);
    }
}

// Mean over an area of a pixel measure.
template <class Measure>
double mean(const QImage& img, const QRect& area, Measure measure) {
    // The area must not be empty and must lie inside the picture, as its pixel count is the
    // divisor and the pixels are read unchecked.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += measure(img.pixel(x, y));
    return sum / (area.width() * area.height());
}

// An incandescent glow, orange to yellow, always adds red.
double redness(QRgb c) { return qRed(c); }
// The weights add up to 1, so the result runs from 0 for black to 255 for white.
double luminance(QRgb c) { return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c); }

TEST(LampPictures, GlowWarmerStepByStepAndDarkWhenBurntOut) {
    // Columns 8 to 19 and rows 4 to 17, 168 pixels inside the glass of the 27 x 46 picture.
    const QRect bulb(8, 4, 12, 14);
    std::vector<double> warm, light;
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        const QImage img = load(QStringLiteral(":/lamp/%1.png").arg(k));
        // Stops at a wrong or missing picture before fixed pixels are read from it.
        ASSERT_EQ(img.size(), QSize(27, 46));
        EXPECT_EQ(img.pixel(0, 45), kKey);
        EXPECT_EQ(enclosed_key_specks(img), 0);
        EXPECT_TRUE(post_centred_on(img, QPoint(3, 30)));
        EXPECT_TRUE(post_centred_on(img, QPoint(15, 41)));
        warm.push_back(mean(img, bulb, redness));
        light.push_back(mean(img, bulb, luminance));
    }
    // warm[k - 1] belongs to picture k, so this compares pictures 1 to 10 pairwise and each must
    // be redder than the one before. Picture 11, the burnt-out lamp, is left out of the order and
    // compared with picture 1 below.
    for (int k = 1; k < 10; ++k) EXPECT_LT(warm[k - 1], warm[k]) << "step " << k + 1;
    EXPECT_LT(light[10], light[0] - 40) << "burnt out is darker than unlit";
}

TEST(ComponentBoxPictures, HaveTheirButtonSizesAndBlendIntoTheSilverBox) {
    const struct {
        const char* name;
        QSize size;
        bool keyed;
    } pictures[] = {{"rheostat", {118, 39}, true},    {"ammeter", {88, 78}, true}, {"voltmeter", {90, 80}, true},
                    {"galvanometer", {85, 81}, true}, {"lamp", {27, 46}, true},    {"up", {95, 20}, false}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QImage img = load(QStringLiteral(":/box/%1.png").arg(QLatin1String(p.name)));
        EXPECT_EQ(img.size(), p.size);
        if (p.keyed) {
            // The corner holds the silver of the box here, not the white key of the canvas
            // pictures.
            EXPECT_EQ(img.pixel(0, img.height() - 1), 0xFFC0C0C0);
        }
    }
}

struct Wave {
    int rate = 0, channels = 0, bits = 0;
    std::vector<double> samples;  // -1 .. 1
    // Right for one channel only, because samples holds the values of the channels in file order.
    // The tests therefore assert one channel and a positive rate before calling it.
    double seconds() const { return double(samples.size()) / rate; }
    // Root mean square between two times in seconds, the end not included. Both times must lie
    // within the sound; the divisor is at least 1, so an empty span gives 0.
    double rms(double from, double to) const {
        const int a = static_cast<int>(from * rate), b = static_cast<int>(to * rate);
        double s = 0;
        for (int i = a; i < b; ++i) s += samples[i] * samples[i];
        return std::sqrt(s / std::max(1, b - a));
    }
};

// Walks the RIFF chunks and gathers format and samples. A file that cannot be opened or has no
// RIFF/WAVE header gives a Wave with zero channels, which the callers' assertions reject.
Wave read_wave(const QString& path) {
    Wave w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return w;
    const QByteArray b = f.readAll();
    // The smallest plain header takes 44 bytes: 12 for RIFF, 8 + 16 for the format and 8 for the
    // data chunk's head.
    if (b.size() < 44 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return w;
    int pos = 12;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        const char* body = b.constData() + pos + 8;
        // Format 1 is uncompressed PCM. With any other format bits stays 0 and no samples are
        // read.
        if (id == "fmt " && qFromLittleEndian<quint16>(body) == 1) {
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = static_cast<int>(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && w.bits == 16 && pos + 8 + size <= quint32(b.size())) {
            // An odd last byte is left out. Dividing by 32768 maps -32768 to -1 and 16384 to 0.5.
            for (quint32 i = 0; i + 1 < size; i += 2)
                w.samples.push_back(qFromLittleEndian<qint16>(body + i) / 32768.0);
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
        // moves pos by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<int>(size) + (size & 1);
    }
    return w;
}

TEST(Sounds, BellRingsThroughEachTimerTickAndEndsSoftly) {
    const Wave bell = read_wave(kRun + QStringLiteral("/obj/电铃.wav"));
    ASSERT_EQ(bell.channels, 1);
    ASSERT_GT(bell.rate, 8000);
    // Restarted every 100 ms: it must still ring when the next start cuts in,
    // so no gap is heard, and it must not drag on much longer than a tick.
    EXPECT_GT(bell.seconds(), 0.105);
    EXPECT_LT(bell.seconds(), 0.2);
    const double loud = bell.rms(0, 0.02);
    // Just before the next restart the bell must keep over a tenth of the loudness of its first 20
    // ms.
    EXPECT_GT(bell.rms(0.09, 0.1), 0.1 * loud);
    // The last 3 ms must be below a fiftieth of the start, so the sound fades out rather than
    // being cut off.
    EXPECT_LT(bell.rms(bell.seconds() - 0.003, bell.seconds()), 0.02 * loud);
}

TEST(Sounds, FuseCracksShortly) {
    const Wave crack = read_wave(kRun + QStringLiteral("/obj/爆断.wav"));
    ASSERT_EQ(crack.channels, 1);
    ASSERT_GT(crack.rate, 8000);
    EXPECT_GE(crack.seconds(), 0.1);
    EXPECT_LE(crack.seconds(), 0.3);
    const double burst = crack.rms(0, 0.015);
    // The first 15 ms must be over three times as loud as the stretch from 60 to 90 ms, which a
    // steady noise cannot satisfy.
    EXPECT_GT(burst, 3 * crack.rms(0.06, 0.09)) << "a crack, not a hiss";
    EXPECT_LT(crack.rms(crack.seconds() - 0.003, crack.seconds()), 0.02 * burst);
}

}  // namespace
