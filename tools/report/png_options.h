#pragma once
// How --png draws the canvas: its scale (2 gives an image twice as wide and
// high, drawn from the vector pictures; 1 the canvas as the window shows
// it) and whether the values stand on the apparatus ("显示参数").
namespace ampelora {

inline constexpr double kMinPngScale = 0.25;
inline constexpr double kMaxPngScale = 8;

struct PngOptions {
    double scale = 1;
    bool labels = false;
};

}  // namespace ampelora
