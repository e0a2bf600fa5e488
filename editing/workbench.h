#pragma once
// The laboratory bench: the circuit, its simulation, the selection, the
// picture set and the canvas bitmap, with the full redraw and the pass.
// Windows own one; tests make one with their own shell.
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editing/shell.h"
#include "editing/undo_history.h"
#include "model/tables.h"
#include "render/circuit_renderer.h"
#include "render/lamp_pictures.h"
#include "render/picture_set.h"
#include "render/view_state.h"
#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

inline constexpr int kCanvasDesignWidth = 1200;
inline constexpr int kCanvasDesignHeight = 1000;

class Workbench {
public:
    Workbench(EditorShell& shell, SoundOutput& sound, std::string base_dir);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    Circuit& circuit() { return *circuit_; }
    Simulation& simulation() { return simulation_; }
    ViewState& view() { return view_; }
    EditorShell& shell() { return shell_; }
    SoundOutput& sound() { return sound_; }
    const PictureSet& pictures() const { return pictures_; }
    const std::string& base_dir() const { return base_dir_; }
    // The steps of the experiment on show; New and Open start it again.
    UndoHistory& history() { return history_; }

    // The bitmap is made once, at the size asked first (or the design size
    // when a redraw comes first), and keeps that size in canvas pixels.
    // It holds the device pixels `device_map()` names: at scale 1 one per
    // canvas pixel, else the canvas zoomed for the screen, whole or the
    // part `set_device_view` was given.
    QImage& canvas();
    void make_canvas(QSize size);
    QSize canvas_size();
    const DeviceMap& device_map() const { return map_; }
    // Draws the canvas at `scale` device pixels per canvas pixel into a
    // bitmap of the device pixels `window` of the scaled canvas; nothing
    // happens when that is what the bitmap already holds.
    void set_device_view(double scale, const QRect& window);
    // Called after a new bitmap's redraw: the editor's marks go on again.
    std::function<void()> after_new_bitmap;

    // Reads the obj pictures; the message when a file could not be read.
    std::optional<std::string> load_picture_set();

    // The full redraw (state rules included), then the canvas is shown.
    void Draw_obj();
    // One pass: solve, report warnings, redraw.
    void doing();
    // The slider-drag pass: resolve_pending stays as it is.
    void drag_pass();
    // The 100 ms tick: a pending pass, then the bell or silence.
    void Timer1Timer();

    // Runs before the pass's modal message box opens (the editor ends its
    // drags there, since the box takes the button release).
    void set_before_modal_message(std::function<void()> hook) { before_modal_message_ = std::move(hook); }
    // Called after every pass and its redraw (the notebook reads the meters).
    std::function<void()> after_pass;

private:
    void report(const PassOutcome& outcome);
    // What follows every pass: warnings, the redraw, after_pass.
    void finish_pass(const PassOutcome& outcome);

    EditorShell& shell_;
    SoundOutput& sound_;
    std::string base_dir_;
    std::unique_ptr<Circuit> circuit_;
    UndoHistory history_;
    Simulation simulation_;
    ViewState view_;
    PictureSet pictures_;
    LampPictures lamps_;
    std::unique_ptr<CircuitRenderer> renderer_;
    QImage canvas_;
    QSize canvas_size_;
    DeviceMap map_;
    std::function<void()> before_modal_message_;
};

}  // namespace ampelora
