/*
 * Joins the circuit, its simulation and the renderer to one bitmap and passes the results to the
 * shell. Passes from doing, a slider drag or the timer all end in finish_pass: messages first,
 * then the redraw, then after_pass. The bitmap is made on first need, and canvas_size_ keeps its
 * size in canvas pixels when a scaled bitmap replaces it.
 */
#include "editing/workbench.h"

#include "solver/timer.h"

namespace ampelora {

Workbench::Workbench(EditorShell& shell, SoundOutput& sound, std::string base_dir)
    : shell_(shell),
      sound_(sound),
      base_dir_(std::move(base_dir)),
      circuit_(std::make_unique<Circuit>()),
      lamps_(LampPictures::from_resources()),
      renderer_(std::make_unique<CircuitRenderer>(pictures_, lamps_)) {
    // Makes the new circuit the saved present, so there is nothing to undo yet.
    history_.start(*circuit_);
}

Workbench::~Workbench() = default;

QImage& Workbench::canvas() {
    if (canvas_.isNull()) make_canvas(QSize(kCanvasDesignWidth, kCanvasDesignHeight));
    return canvas_;
}

void Workbench::make_canvas(QSize size) {
    if (!canvas_.isNull() || size.isEmpty()) return;
    canvas_ = QImage(size, QImage::Format_RGB32);
    canvas_.fill(Qt::white);
    canvas_size_ = size;
}

QSize Workbench::canvas_size() {
    canvas();
    return canvas_size_;
}

void Workbench::set_device_view(double scale, const QRect& window) {
    // Must come first: once a scaled bitmap exists, make_canvas returns early and canvas_size_
    // would stay unset.
    canvas();
    if (scale == map_.scale && window.topLeft() == map_.origin && window.size() == canvas_.size()) return;
    // Written as a negation so that a NaN scale is refused too.
    if (window.isEmpty() || !(scale > 0)) return;
    canvas_ = QImage(window.size(), QImage::Format_RGB32);
    canvas_.fill(Qt::white);
    map_ = DeviceMap{scale, window.topLeft()};
    Draw_obj();
    if (after_new_bitmap) after_new_bitmap();
}

std::optional<std::string> Workbench::load_picture_set() { return pictures_.load_picture_set(base_dir_); }

void Workbench::Draw_obj() {
    renderer_->Draw_obj(canvas(), Scene{*circuit_, view_, simulation_.resolve_pending, sound_, map_});
    shell_.canvas_changed();
}

void Workbench::report(const PassOutcome& outcome) {
    if (outcome.too_complex) {
        if (before_modal_message_) before_modal_message_();
        shell_.show_message(kTooComplexMessage);
    }
    for (const char* warning : outcome.warnings) shell_.show_warning(warning);
}

void Workbench::finish_pass(const PassOutcome& outcome) {
    report(outcome);
    Draw_obj();
    if (after_pass) after_pass();
}

void Workbench::doing() { finish_pass(simulation_.doing(*circuit_)); }

void Workbench::drag_pass() { finish_pass(simulation_.drag_pass(*circuit_)); }

void Workbench::Timer1Timer() {
    timer_tick(*circuit_, simulation_, sound_, [this](const PassOutcome& outcome) { finish_pass(outcome); });
}

}  // namespace ampelora
