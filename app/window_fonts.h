#pragma once
// The fonts the windows name, at pixel sizes; the families are mapped to
// installed fonts at start-up (font_families.h).
#include <QFont>

namespace ampelora {

inline QFont pixel_font(const char* family, int pixels, bool bold = false, bool italic = false) {
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

inline QFont songti(int pixels) { return pixel_font("宋体", pixels); }
inline QFont kaiti_bold(int pixels) { return pixel_font("楷体_GB2312", pixels, true); }
inline QFont arial_narrow_bold_italic(int pixels) { return pixel_font("Arial Narrow", pixels, true, true); }
inline QFont ms_sans_serif(int pixels) { return pixel_font("MS Sans Serif", pixels); }

}  // namespace ampelora
