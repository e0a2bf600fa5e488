#pragma once
// The 10-pixel grid that placement, drops and new bend points snap to.
namespace ampelora {

inline constexpr int kGridStep = 10;

// The nearest grid line; halves go up (5 -> 10, -5 -> 0).
constexpr int grid_line(int v) {
    const int shifted = v + kGridStep / 2;
    const int q = shifted >= 0 ? shifted / kGridStep : -((-shifted + kGridStep - 1) / kGridStep);
    return q * kGridStep;
}

}  // namespace ampelora
