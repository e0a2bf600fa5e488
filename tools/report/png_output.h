#pragma once
// The report's picture: the canvas as the main window shows it once the
// experiment has settled, drawn by the program's own renderer.
#include <optional>
#include <string>

#include "png_options.h"
#include "settle.h"

namespace ampelora {

// Settles the loaded circuit exactly as settle() does, but with the canvas
// as the redraw after every pass, then writes the canvas (at least
// 1200 x 800, larger when the circuit reaches further) to `png_path`.
// Pictures come from `base_dir` + "/obj/...", the working directory when
// `base_dir` is empty, as the program finds them. Returns the error text when
// the pictures cannot be loaded or the file cannot be written. At another
// scale the image is that many times larger, drawn at that resolution.
std::optional<std::string> settle_and_draw(Circuit& c, Simulation& sim, SoundOutput& sound,
                                           const std::string& base_dir, const std::string& png_path,
                                           const PngOptions& options, SettledExperiment& settled);

}  // namespace ampelora
