#pragma once
// The pictures need Qt, which the text and JSON reports should not load:
// --png is handed to a sibling executable built with the renderer.

namespace ampelora {

inline constexpr char kPngToolName[] = "ampelora-report-png";

// Replaces this process by the PNG tool next to this executable, with the
// same arguments. Returns only when that fails, with the exit status.
int run_png_tool(char** argv);

}  // namespace ampelora
