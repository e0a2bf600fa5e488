#include "editing/xor_marks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/colors.h"

namespace ampelora {

namespace {

// 0x00BBGGRR to the image's 0xAARRGGBB, alpha untouched by the XOR.
QRgb pixel_mask(int color) { return bgr_color(color).rgb() & 0x00FFFFFF; }

// Every pixel once, however often the shape covers it.
void xor_pixels(QImage& canvas, std::vector<QPoint> pixels, int color) {
    if (canvas.isNull()) return;
    if (canvas.depth() != 32) canvas = canvas.convertToFormat(QImage::Format_RGB32);
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    const QRgb mask = pixel_mask(color);
    for (QPoint p : pixels) {
        if (p.x() < 0 || p.y() < 0 || p.x() >= canvas.width() || p.y() >= canvas.height()) continue;
        QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(p.y()));
        line[p.x()] ^= mask;
    }
}

std::vector<QPoint> line_pixels(Point a, Point b) {
    std::vector<QPoint> out;
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    while (x != b.x || y != b.y) {
        out.emplace_back(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return out;
}

}  // namespace

void xor_line(QImage& canvas, Point a, Point b, int color, int width) {
    std::vector<QPoint> pixels = line_pixels(a, b);
    if (width > 1) {
        // The second pixel row lies across the line's main direction.
        const bool flat = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
        const std::size_t n = pixels.size();
        for (std::size_t i = 0; i < n; ++i)
            pixels.push_back(flat ? pixels[i] + QPoint(0, 1) : pixels[i] + QPoint(1, 0));
    }
    xor_pixels(canvas, std::move(pixels), color);
}

void xor_dot(QImage& canvas, Point p, int color) {
    xor_pixels(canvas, {{p.x - 1, p.y - 1}, {p.x, p.y - 1}, {p.x - 1, p.y}, {p.x, p.y}}, color);
}

void xor_rectangle(QImage& canvas, int l, int t, int r, int b, int color) {
    if (r <= l || b <= t) return;
    std::vector<QPoint> pixels;
    for (int x = l; x < r; ++x) {
        pixels.emplace_back(x, t);
        pixels.emplace_back(x, b - 1);
    }
    for (int y = t; y < b; ++y) {
        pixels.emplace_back(l, y);
        pixels.emplace_back(r - 1, y);
    }
    xor_pixels(canvas, std::move(pixels), color);
}

}  // namespace ampelora
