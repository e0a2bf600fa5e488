#pragma once
// A wedge between a start angle and a sweep (degrees, anticlockwise from
// 3 o'clock), filled and outlined; a full circle draws the whole disc. The
// dial pointers, the colour swatch and the picker's wedge.
#include <QColor>
#include <QWidget>

namespace ampelora {

class PieWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int start READ start_angle)
public:
    explicit PieWidget(QWidget* parent = nullptr);

    void set_angles(int start, int sweep);
    void set_colors(const QColor& fill, const QColor& outline, int outline_width = 1);
    int start_angle() const { return start_; }

signals:
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int start_ = 0;
    int sweep_ = 360;
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
    int outline_width_ = 1;
};

}  // namespace ampelora
