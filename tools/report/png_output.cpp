/*
 * Draws the settled circuit into an image and writes it as a PNG. settle_and_draw sets up a Qt
 * application, loads the pictures, sizes the canvas from the circuit's records, and hands settle()
 * a redraw that paints that one canvas after each pass and returns the renderer's lamp pictures.
 * What is saved is therefore the drawing made after the last pass.
 */
#include "png_output.h"

#include <QGuiApplication>
#include <QImage>
#include <unistd.h>
#include <algorithm>
#include <memory>

#include "model/kinds.h"
#include "render/circuit_renderer.h"

namespace ampelora {

namespace {

constexpr int kMargin = 20;
constexpr int kLargestCanvas = 4000;

// Fonts need a GUI application; without a display the offscreen one serves.
std::unique_ptr<QGuiApplication> gui_application() {
    // Qt allows one application object per process; null means that one exists already and stays
    // with its owner.
    if (QCoreApplication::instance()) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, which must outlive it, hence the static
    // storage.
    static int argc = 1;
    static char name[] = "ampelora-report";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The canvas reaches to the farthest frame or bend point.
QSize canvas_size(const Circuit& c) {
    int right = kBackgroundWidth, bottom = kBackgroundHeight;
    // Wide sums: a damaged file's coordinates may lie near the int limits.
    const auto reach = [&](long long x, long long y) {
        // The margin is added, the sum is cut at 4000, and the maximum can only grow: on a canvas
        // 1200 wide, x = 1500 gives 1520, x = 5000 gives 4000, and a negative x changes nothing.
        right = static_cast<int>(std::max<long long>(right, std::min<long long>(kLargestCanvas, x + kMargin)));
        bottom = static_cast<int>(std::max<long long>(bottom, std::min<long long>(kLargestCanvas, y + kMargin)));
    };
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        const Offset h = t.half_size[t.geometry_slot()];
        reach(1LL * t.x + h.dx, 1LL * t.y + h.dy);
    }
    for (int i = 0, n = first_free(c.ddszkg); i < n; ++i) reach(1LL * c.ddszkg[i].x + 53, 1LL * c.ddszkg[i].y + 34);
    for (int i = 0, n = first_free(c.dcjdq); i < n; ++i) reach(1LL * c.dcjdq[i].x + 43, 1LL * c.dcjdq[i].y + 29);
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) reach(1LL * c.hdbzq[i].x + 67, 1LL * c.hdbzq[i].y + 22);
    for (int i = 0, n = first_free(c.vbiao); i < n; ++i) reach(1LL * c.vbiao[i].x + 60, 1LL * c.vbiao[i].y + 54);
    for (int i = 0, n = first_free(c.abiao); i < n; ++i) reach(1LL * c.abiao[i].x + 60, 1LL * c.abiao[i].y + 54);
    for (int w = 0, n = first_free(c.dianxian); w < n; ++w) {
        const DianxianRecord& r = c.dianxian[w];
        // A negative point_count yields no points, and one above 100 stops at 100.
        for (int k = 0; k < std::clamp(r.point_count, 0, 100); ++k) reach(r.points[k].x, r.points[k].y);
    }
    return QSize(right, bottom);
}

std::string working_directory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

}  // namespace

std::optional<std::string> settle_and_draw(Circuit& c, Simulation& sim, SoundOutput& sound,
                                           const std::string& base_dir, const std::string& png_path,
                                           const PngOptions& options, SettledExperiment& settled) {
    // Declared first so that it is destroyed last, after the pictures, the renderer and the
    // canvas.
    const std::unique_ptr<QGuiApplication> app = gui_application();
    PictureSet pictures;
    if (auto error = pictures.load_picture_set(base_dir.empty() ? working_directory() : base_dir)) return error;
    const LampPictures lamps = LampPictures::from_resources();
    CircuitRenderer renderer(pictures, lamps);
    ViewState view;
    view.show_parameters = options.labels ? 1 : 0;

    const QSize size = canvas_size(c);
    const DeviceMap map{options.scale, {}};
    QImage canvas(map.edge_x(size.width()), map.edge_y(size.height()), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    settled = settle(c, sim, sound, [&] {
        renderer.Draw_obj(canvas, Scene{c, view, sim.resolve_pending, sound, map});
        return renderer.lamp_pictures();
    });

    // The explicit format makes the file a PNG whatever suffix the path has.
    if (!canvas.save(QString::fromStdString(png_path), "PNG")) return "cannot write " + png_path;
    return std::nullopt;
}

}  // namespace ampelora
