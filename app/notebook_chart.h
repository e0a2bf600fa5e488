#pragma once
// The notebook's graph: two column choosers, the recorded points, and the
// least-squares line with its equation while "拟合直线" is down.
#include <QString>
#include <QWidget>

#include "solver/notebook.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;

namespace ampelora {

class NotebookChart : public QWidget {
public:
    NotebookChart(const Notebook& book, QWidget* parent);

    // Fills the choosers again; a choice whose meter is gone falls back to
    // the first ammeter (X) and the first voltmeter (Y).
    void columns_changed();
    // Draws the points (and the line) again.
    void rows_changed();

    // PNG or SVG by the file's suffix; false when it could not be written.
    bool save_plot(const QString& path);
    void copy_plot();
    // "保存图像…": asks for the file.
    void save_plot_as();

    QComboBox* x_chooser() const { return x_; }
    QComboBox* y_chooser() const { return y_; }
    QPushButton* fit_button() const { return fit_; }
    QLabel* fit_label() const { return fit_text_; }
    QChartView* view() const { return view_; }
    QScatterSeries* points() const { return points_; }
    QLineSeries* line() const { return line_; }
    QValueAxis* x_axis() const { return x_axis_; }
    QValueAxis* y_axis() const { return y_axis_; }
    int x_column() const;
    int y_column() const;

private:
    void fill(QComboBox* box, Quantity fallback);
    QString axis_title(int column) const;
    void redraw();
    void show_fit(const std::vector<double>& x, const std::vector<double>& y, double x_from, double x_to);

    const Notebook& book_;
    QComboBox* x_;
    QComboBox* y_;
    QPushButton* fit_;
    QLabel* fit_text_;
    QChart* chart_;
    QChartView* view_;
    QScatterSeries* points_;
    QLineSeries* line_;
    QValueAxis* x_axis_;
    QValueAxis* y_axis_;
};

}  // namespace ampelora
