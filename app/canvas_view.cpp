#include "canvas_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace ampelora {

namespace {

std::optional<MouseButton> button_of(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return MouseButton::Left;
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

CanvasView::CanvasView(Workbench& bench, Editor& editor, QWidget* parent)
    : QWidget(parent), bench_(bench), editor_(editor) {
    setObjectName(QStringLiteral("Image1"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(bench_.canvas().size());
}

void CanvasView::show_canvas() { update(); }

void CanvasView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect().topLeft(), bench_.canvas(), event->rect());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        const QPoint at = event->position().toPoint();
        editor_.press(*b, at.x(), at.y());
    }
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    editor_.move(at.x(), at.y());
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto b = button_of(event->button())) {
        const QPoint at = event->position().toPoint();
        editor_.release(*b, at.x(), at.y());
    }
}

// Qt gives press, release, double-click, release: the double-click takes
// the place of the second press, so it acts on the first press's selection.
void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) editor_.double_click();
}

}  // namespace ampelora
