#include "canvas_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace ampelora {

namespace {

// A bitmap of the whole zoomed canvas up to this many pixels; beyond it
// only the part in view (with a margin) is drawn.
constexpr double kWholeBitmapPixels = 24e6;

std::optional<MouseButton> button_of(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return MouseButton::Left;
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

QSize scaled_size(QSize size, double scale) {
    return QSize(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)));
}

}  // namespace

CanvasView::CanvasView(Workbench& bench, Editor& editor, QWidget* parent)
    : QWidget(parent), bench_(bench), editor_(editor) {
    setObjectName(QStringLiteral("Image1"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(bench_.canvas_size());
}

void CanvasView::show_canvas() {
    if (in_paint_) return;
    update();
}

void CanvasView::set_zoom(double zoom) {
    if (zoom == zoom_ || !(zoom > 0)) return;
    zoom_ = zoom;
    setFixedSize(scaled_size(bench_.canvas_size(), zoom_));
    follow_device();
}

Point CanvasView::canvas_point(QPointF at) const {
    return Point{static_cast<int>(std::floor(at.x() / zoom_)), static_cast<int>(std::floor(at.y() / zoom_))};
}

QPoint CanvasView::widget_point(Point at) const {
    return QPoint(static_cast<int>(std::round(at.x * zoom_)), static_cast<int>(std::round(at.y * zoom_)));
}

void CanvasView::follow_device() {
    const double dpr = devicePixelRatioF();
    const double scale = zoom_ * dpr;
    const QSize whole = scaled_size(bench_.canvas_size(), scale);
    QRect window(QPoint(0, 0), whole);
    if (double(whole.width()) * whole.height() > kWholeBitmapPixels) {
        // The part in view and half a view more on every side.
        QRect seen = visibleRegion().boundingRect();
        if (seen.isEmpty() && parentWidget()) seen = QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
        const QRect device(QPoint(static_cast<int>(seen.x() * dpr), static_cast<int>(seen.y() * dpr)),
                           scaled_size(seen.size(), dpr));
        const QRect& held = QRect(bench_.device_map().origin, bench_.canvas().size());
        if (bench_.device_map().scale == scale && held.contains(device)) return;
        window = device.adjusted(-device.width() / 2, -device.height() / 2, device.width() / 2, device.height() / 2)
                     .intersected(window);
    }
    in_paint_ = true;
    bench_.set_device_view(scale, window);
    in_paint_ = false;
    update();
}

void CanvasView::paintEvent(QPaintEvent* event) {
    // The screen's pixel ratio may have changed (another screen).
    if (bench_.device_map().scale != zoom_ * devicePixelRatioF()) follow_device();
    QPainter p(this);
    const DeviceMap& map = bench_.device_map();
    if (map.identity()) {
        p.drawImage(event->rect().topLeft(), bench_.canvas(), event->rect());
        return;
    }
    // Device pixels one to one: the bitmap carries the screen's ratio.
    const double dpr = devicePixelRatioF();
    QImage shown = bench_.canvas();
    shown.setDevicePixelRatio(dpr);
    p.fillRect(event->rect(), Qt::white);
    p.drawImage(QPointF(map.origin.x() / dpr, map.origin.y() / dpr), shown);
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        const Point at = canvas_point(event->position());
        editor_.press(*b, at.x, at.y);
    }
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    const Point at = canvas_point(event->position());
    editor_.move(at.x, at.y);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        const Point at = canvas_point(event->position());
        editor_.release(*b, at.x, at.y);
    }
}

// Qt gives press, release, double-click, release: the double-click takes
// the place of the second press, so it acts on the first press's selection.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) editor_.double_click();
}

void CanvasView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier) || !wheel_zoom) {
        event->ignore();  // the scroll box scrolls
        return;
    }
    wheel_zoom(event->angleDelta().y() / 120.0, event->position().toPoint());
    event->accept();
}

// Scrolled: a bitmap of only the part in view may have to follow.
void CanvasView::moveEvent(QMoveEvent*) {
    if (!bench_.device_map().identity()) follow_device();
}

void CanvasView::resizeEvent(QResizeEvent*) {
    if (!bench_.device_map().identity()) follow_device();
}

}  // namespace ampelora
