#pragma once
// Blackboard tidiness of a circuit on the canvas: pictures on a grid,
// inside the canvas and apart, wires of right-angled segments that cross no picture
// (except the last stretch into their own terminal), and wires that
// neither cross, touch nor run along one another.
#include <string>
#include <vector>

#include "model/tables.h"

namespace ampelora {

inline constexpr int kCanvasWidth = 1200;
inline constexpr int kCanvasHeight = 800;
// The maximized window of a 1366 x 768 screen shows the canvas down to
// about y = 660; the experiments keep above it so nothing needs scrolling.
inline constexpr int kVisibleHeight = 640;
// How far a wire may run over its own element's picture to reach a terminal.
inline constexpr int kTerminalApproach = 18;
// Apparatus stands on this grid: its centre in x, its centre or one of its
// terminals in y.
inline constexpr int kGrid = 10;
// Parallel wires closer than this look like one.
inline constexpr int kWireSpacing = 8;

// One text per fault; empty when the circuit is tidy.
std::vector<std::string> layout_faults(const Circuit& c);

}  // namespace ampelora
