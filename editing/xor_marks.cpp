#include "editing/xor_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/colors.h"
#include "render/line_steps.h"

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
    line_steps(a, b, out, out.max_size());
    return out;
}

// The device pixels of the canvas pixels l..r-1 by t..b-1.
// Only the part on the bitmap: a damaged record's box may be far larger.
void add_block(std::vector<QPoint>& out, const DeviceMap& map, const QImage& canvas, int l, int t, int r, int b) {
    const QRect box = map.rect(l, t, r, b).intersected(canvas.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) out.emplace_back(x, y);
}

Point device_pixel(const DeviceMap& map, Point p) {
    const QPointF d = map.point(p.x + 0.5, p.y + 0.5);
    return Point{static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y()))};
}

}  // namespace

void xor_line(QImage& canvas, const DeviceMap& map, Point a, Point b, int color, int width) {
    if (!map.identity()) {
        // The line between the device pixels at the canvas pixels' centres,
        // widened across its main direction.
        const Point da = device_pixel(map, a), db = device_pixel(map, b);
        const std::vector<QPoint> spine = line_pixels(da, db);
        const int thick = map.width(width);
        const bool flat = std::abs(db.x - da.x) >= std::abs(db.y - da.y);
        std::vector<QPoint> pixels;
        pixels.reserve(spine.size() * thick);
        for (const QPoint& p : spine)
            for (int k = 0; k < thick; ++k) pixels.push_back(p + (flat ? QPoint(0, k - thick / 2) : QPoint(k - thick / 2, 0)));
        xor_pixels(canvas, std::move(pixels), color);
        return;
    }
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

void xor_dot(QImage& canvas, const DeviceMap& map, Point p, int color) {
    if (!map.identity()) {
        std::vector<QPoint> pixels;
        add_block(pixels, map, canvas, p.x - 1, p.y - 1, p.x + 1, p.y + 1);
        xor_pixels(canvas, std::move(pixels), color);
        return;
    }
    xor_pixels(canvas, {{p.x - 1, p.y - 1}, {p.x, p.y - 1}, {p.x - 1, p.y}, {p.x, p.y}}, color);
}

void xor_rectangle(QImage& canvas, const DeviceMap& map, int l, int t, int r, int b, int color) {
    if (r <= l || b <= t) return;
    if (!map.identity()) {
        // Each side the device pixels of its canvas pixels.
        std::vector<QPoint> pixels;
        add_block(pixels, map, canvas, l, t, r, t + 1);
        add_block(pixels, map, canvas, l, b - 1, r, b);
        add_block(pixels, map, canvas, l, t, l + 1, b);
        add_block(pixels, map, canvas, r - 1, t, r, b);
        xor_pixels(canvas, std::move(pixels), color);
        return;
    }
    // Only the part of the outline on the canvas: a damaged record's box
    // may be far larger than the canvas.
    const int x0 = std::max(l, 0), x1 = std::min(r, canvas.width());
    const int y0 = std::max(t, 0), y1 = std::min(b, canvas.height());
    std::vector<QPoint> pixels;
    for (int x = x0; x < x1; ++x) {
        pixels.emplace_back(x, t);
        pixels.emplace_back(x, b - 1);
    }
    for (int y = y0; y < y1; ++y) {
        pixels.emplace_back(l, y);
        pixels.emplace_back(r - 1, y);
    }
    xor_pixels(canvas, std::move(pixels), color);
}

}  // namespace ampelora
