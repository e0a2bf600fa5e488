#pragma once
// Colours of the tables and the drawing rules are 0x00BBGGRR values.
#include <QColor>

namespace ampelora {

inline QColor bgr_color(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline int bgr_value(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

inline constexpr int kWhite = 0xFFFFFF;
inline constexpr int kBlack = 0x000000;
inline constexpr int kRed = 0x0000FF;
inline constexpr int kYellow = 0x00FFFF;
inline constexpr int kBlue = 0xFF0000;
inline constexpr int kOlive = 0x32B4B4;
inline constexpr int kSliderDark = 0x646464;
inline constexpr int kSliderLight = 0xC8C8C8;

}  // namespace ampelora
