#pragma once
// Drawing kit shared by every apparatus picture: the sketch that turns a
// painting into a canvas-ready picture, the house colours and fonts, and the
// small parts that recur on real apparatus (binding posts, screws, boards).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "vector_pictures.h"

namespace ampelora::art {

// Every binding post ends in this brass screw tip, centred on the terminal.
inline const QColor kPostTip{214, 172, 74};

inline const QColor kBrass{196, 152, 58};
inline const QColor kBrassLight{246, 218, 140};
inline const QColor kBrassDark{120, 86, 28};
inline const QColor kSteel{150, 156, 164};
inline const QColor kSteelLight{226, 230, 236};
inline const QColor kSteelDark{74, 78, 86};
inline const QColor kCopper{184, 100, 48};
inline const QColor kCopperLight{236, 162, 104};
inline const QColor kBakelite{40, 38, 36};
inline const QColor kBakeliteLight{92, 88, 84};
inline const QColor kWood{200, 150, 92};
inline const QColor kWoodDark{150, 98, 50};
inline const QColor kCard{250, 248, 238};    // dial faces: never pure white
inline const QColor kInk{24, 24, 28};
inline const QColor kRed{200, 30, 28};
inline const QColor kPaperWhite{254, 254, 254};

// A picture being painted: transparent at first; finish() lays it on the
// white canvas colour. Pure white is the see-through key, so nothing drawn
// comes out pure white: only the untouched background keeps it.
class Sketch {
public:
    // `scale` device pixels per picture pixel: the same drawing, finer.
    Sketch(int width, int height, double scale = 1);
    QPainter& painter() { return painter_; }
    QImage finish();
    QImage finish_on(QRgb key);  // see lay_on

private:
    QImage image_;
    QPainter painter_;
};

// Lays an ARGB painting on white; see Sketch.
QImage lay_on_white(const QImage& painting);
// Lays it on another background colour, which becomes its see-through key:
// edges blend into that background, drawn pixels never equal it.
QImage lay_on(const QImage& painting, QRgb key);

enum class FontFace { Latin, LatinNarrow, Cjk, CjkSerif };
QFont font(FontFace face, double pixels, bool bold = false);


// Text centred on a point.
void text_at(QPainter& p, QPointF centre, const QString& text, const QFont& f, QColor colour);
// The "+" and "−" marks of sources and meters, drawn as strokes so they stay
// crisp at a few pixels.
void plus_mark(QPainter& p, QPointF centre, double size, QColor colour);
void minus_mark(QPainter& p, QPointF centre, double size, QColor colour);

QPointF pixel_centre(QPoint pixel);

enum class Knob { Red, Black, Brass };
// A binding post seen from above: knurled knob with the brass screw tip at
// `centre`. `radius` is the knob's outer radius.
void binding_post(QPainter& p, QPointF centre, Knob knob, double radius = 4.5);
// The same post standing up from a surface: a shaft from `base_y` to the knob.
void standing_post(QPainter& p, QPointF top, double base_y, Knob knob, double radius = 4.0);

void screw_head(QPainter& p, QPointF centre, double radius, double slot_angle_deg = 30);

// Shaded solids.
void board(QPainter& p, const QRectF& top, double front_depth, QColor colour, double corner = 2);
void wood_board(QPainter& p, const QRectF& top, double front_depth);
void cylinder_h(QPainter& p, const QRectF& r, QColor colour, double corner = 0);
void cylinder_v(QPainter& p, const QRectF& r, QColor colour, double corner = 0);
void rounded_box(QPainter& p, const QRectF& r, QColor colour, double corner);

QColor shade(QColor c, double factor);  // <1 darker, >1 lighter

// Unit vector of a dial angle (degrees anticlockwise from +x, y up) in
// picture coordinates (y down).
QPointF dial_direction(double degrees);

}  // namespace ampelora::art
