#pragma once
// Image1: shows the canvas bitmap and hands its mouse events to the editor
// in canvas pixels. A paint the program did not ask for (the window being
// uncovered) runs the full redraw first.
#include <QWidget>
#include <functional>

#include "editing/editor.h"

namespace ampelora {

class CanvasView : public QWidget {
public:
    CanvasView(Workbench& bench, Editor& editor, std::function<void()> form_paint, QWidget* parent);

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
    std::function<void()> form_paint_;
    bool asked_ = false;
    bool in_paint_ = false;
};

}  // namespace ampelora
