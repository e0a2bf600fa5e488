// Pictures of kinds whose values the user sets carry no number the record
// could contradict: the drawings' texts are recorded as they are painted.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

#include "catalogue.h"
#include "frames.h"

namespace ampelora::art {
namespace {

// Paints each listed drawing on a device that keeps its texts instead of its pixels, then looks
// for digits among them. texts_of gives the painter a RecordingDevice, whose engine ignores
// pixmaps, polygons and paths and appends the text of each item painted. The test finds each
// picture by file name and passes a text that either holds no digit or is one of the marks allowed
// for that kind. main sets up the Qt application that text painting needs before the tests run.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const and yet has to return a pointer that QPainter can
    // write through.
    mutable TextRecorder engine;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            // 254 / 960 is 25.4 mm per inch at 96 dpi in whole numbers: 96 pixels give 25 mm.
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmNumColors: return 0x7fffffff;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    QSize size_;
};

QStringList texts_of(const PictureFile& file) {
    const Frame frame = frame_of(file.kind);
    RecordingDevice device(frame.size);
    {
        // The inner block ends the painter before the texts are read and before the device goes
        // away.
        QPainter p(&device);
        file.draw(p, frame, file.state);
    }
    return device.engine.texts;
}

struct NumberFree {
    const char* file;
    QStringList allowed;  // marks fixed by the kind itself
};

TEST(PictureTexts, SettableValuesAreNotWrittenOnThePicture) {
    const NumberFree cases[] = {
        {"蓄电池组.obj", {}},                 // its cell count is set in the dialog
        {"干电池组.obj", {QStringLiteral("1.5V")}},  // each cell's own mark
        {"超级电源1.obj", {}},
        {"普通电阻1.obj", {}},
        {"电阻丝1.obj", {}},
        {"滑动变阻器1.obj", {}},
    };
    const QRegularExpression digit(QStringLiteral("\\d"));
    for (const NumberFree& c : cases) {
        const PictureFile* file = nullptr;
        for (const PictureFile& f : picture_files())
            if (QString::fromUtf8(f.name) == QString::fromUtf8(c.file)) file = &f;
        ASSERT_NE(file, nullptr) << c.file;
        for (const QString& text : texts_of(*file)) {
            // The whole text has to match: "1.5V" passes, a longer text containing it does not.
            if (c.allowed.contains(text)) continue;
            EXPECT_FALSE(text.contains(digit)) << c.file << ": " << text.toStdString();
        }
    }
}

}  // namespace
}  // namespace ampelora::art

int main(int argc, char** argv) {
    // Has to come before the QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
