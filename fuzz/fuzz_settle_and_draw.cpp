// Any bytes the reader takes are opened as the program opens them: one
// pass, the redraw, then the timer's passes until the circuit settles (at
// most a hundred), each followed by the redraw. So the solver and the
// canvas meet damaged files too, under the sanitizers.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "render/circuit_renderer.h"
#include "solver/pass.h"
#include "solver/timer.h"

using namespace ampelora;

namespace {

struct Drawing {
    PictureSet pictures;
    LampPictures lamps = LampPictures::from_resources();
    CircuitRenderer renderer{pictures, lamps};
    QImage canvas{1366, 1000, QImage::Format_RGB32};
};

Drawing* drawing = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    drawing = new Drawing;
    drawing->pictures.load_picture_set(AMPELORA_RUN_DIR);
    // The first texts load the fonts, which stay cached for the whole run:
    // that is no leak of one input.
    auto c = std::make_unique<Circuit>();
    place_element(*c, kResistor, 100, 100);
    c->two_obj[0].show_label = 1;
    place_element(*c, kDigitalVoltmeter, 300, 100);
    int pending = 0;
    SilentSound sound;
    drawing->renderer.Draw_obj(drawing->canvas, Scene{*c, ViewState{}, pending, sound});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto c = std::make_unique<Circuit>();
    if (!parse_experiment(*c, bytes, "fuzz.ele").ok) return 0;
    auto sim = std::make_unique<Simulation>();
    SilentSound sound;
    const ViewState view;
    const auto redraw = [&] { drawing->renderer.Draw_obj(drawing->canvas, Scene{*c, view, sim->resolve_pending, sound}); };
    sim->doing(*c);
    redraw();
    for (int passes = 1; sim->resolve_pending == 1 && passes < 100; ++passes)
        timer_tick(*c, *sim, sound, [&](const PassOutcome&) { redraw(); });
    return 0;
}
