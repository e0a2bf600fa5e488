#pragma once
// Image1: shows the canvas bitmap and hands its mouse events to the editor
// in canvas pixels. Every paint only shows the bitmap, which always holds
// the last redraw and the marks drawn since: scrolling and uncovering keep
// an open wire's band and a drag outline. Zoomed, the canvas is drawn again
// at the zoomed device resolution; the editing stays in canvas pixels.
#include <QWidget>

#include "editing/editor.h"

namespace ampelora {

class CanvasView : public QWidget {
public:
    CanvasView(Workbench& bench, Editor& editor, QWidget* parent);

    // The bitmap changed: show it without a redraw.
    void show_canvas();

    double zoom() const { return zoom_; }
    // Resizes the view and draws the canvas again at the new resolution.
    void set_zoom(double zoom);
    // The canvas pixel under a position of this widget, and the widget
    // position of a canvas pixel's top left corner.
    Point canvas_point(QPointF at) const;
    QPoint widget_point(Point at) const;

    // Ctrl + wheel: steps (one per notch, up positive) at a widget position.
    std::function<void(double steps, QPoint at)> wheel_zoom;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the bitmap hold what the screen needs: the zoom times the
    // screen's pixel ratio, the whole canvas or, when that would be too
    // large, the part in view.
    void follow_device();

    Workbench& bench_;
    Editor& editor_;
    double zoom_ = 1;
    bool in_paint_ = false;
};

}  // namespace ampelora
