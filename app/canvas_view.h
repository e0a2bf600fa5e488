#pragma once
// Image1: shows the canvas bitmap and hands its mouse events to the editor
// in canvas pixels. Every paint only shows the bitmap, which always holds
// the last redraw and the marks drawn since: scrolling and uncovering keep
// an open wire's band and a drag outline.
#include <QWidget>

#include "editing/editor.h"

namespace ampelora {

class CanvasView : public QWidget {
public:
    CanvasView(Workbench& bench, Editor& editor, QWidget* parent);

    // The bitmap changed: show it without a redraw.
    void show_canvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Workbench& bench_;
    Editor& editor_;
};

}  // namespace ampelora
