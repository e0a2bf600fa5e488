/*
 * Plots one notebook column against another and can lay a fitted straight line over the points. A
 * new choice of column, the fit button and both notifications from outside end in redraw, which
 * reads the points from the notebook again, sets the axes and calls show_fit while the button is
 * down. The notebook is held by reference and must outlive the widget. Saving and copying both
 * work from the chart view, so they give the plot at its present size.
 */
#include "notebook_chart.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "maker.h"
#include "solver/fit_text.h"
#include "solver/line_fit.h"

namespace ampelora {

namespace {

// The length is passed along because a string_view need not end in a terminator.
QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// An axis from the data, the origin always in view.
void set_range(QValueAxis* axis, const std::vector<double>& v) {
    // Starting both limits at 0 is what keeps the origin in view. Values from 0.2 to 0.4 give lo 0
    // and hi 0.4; the margin of 0.02 goes only to the side that leaves zero, so the range is 0 to
    // 0.42 before it is rounded.
    double lo = 0, hi = 0;
    for (const double x : v) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // No values, or nothing but zeros, would give a range of no width; it becomes 0 to 1 plus the
    // margin.
    if (lo == hi) hi = lo + 1;
    const double margin = (hi - lo) * 0.05;
    axis->setRange(lo < 0 ? lo - margin : lo, hi > 0 ? hi + margin : hi);
    axis->applyNiceNumbers();
}

}  // namespace

NotebookChart::NotebookChart(const Notebook& book, QWidget* parent) : QWidget(parent), book_(book) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* choosers = new QHBoxLayout;
    x_ = new QComboBox(this);
    x_->setObjectName(QStringLiteral("XChooser"));
    y_ = new QComboBox(this);
    y_->setObjectName(QStringLiteral("YChooser"));
    for (QComboBox* box : {x_, y_}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choosers->addWidget(new QLabel(QStringLiteral("横轴 X："), this));
    choosers->addWidget(x_);
    choosers->addSpacing(12);
    choosers->addWidget(new QLabel(QStringLiteral("纵轴 Y："), this));
    choosers->addWidget(y_);
    choosers->addStretch(1);
    layout->addLayout(choosers);

    // The chart takes ownership of the series and axes added to it, and the view takes the chart,
    // so nothing here is deleted by hand.
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    points_ = new QScatterSeries;
    points_->setMarkerSize(8);
    points_->setColor(QColor(20, 70, 170));
    points_->setBorderColor(QColor(20, 70, 170));
    line_ = new QLineSeries;
    line_->setPen(QPen(QColor(200, 30, 30), 2));
    chart_->addSeries(points_);
    chart_->addSeries(line_);
    x_axis_ = new QValueAxis;
    y_axis_ = new QValueAxis;
    chart_->addAxis(x_axis_, Qt::AlignBottom);
    chart_->addAxis(y_axis_, Qt::AlignLeft);
    // A series can be attached only to an axis that is already in the same chart, so this follows
    // the adding. Points and line share both axes and therefore one scale.
    for (QXYSeries* s : {static_cast<QXYSeries*>(points_), static_cast<QXYSeries*>(line_)}) {
        s->attachAxis(x_axis_);
        s->attachAxis(y_axis_);
    }
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("NotebookChartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(360, 260);
    layout->addWidget(view_, 1);

    auto* buttons = new QHBoxLayout;
    fit_ = new QPushButton(QStringLiteral("拟合直线"), this);
    fit_->setObjectName(QStringLiteral("FitLine"));
    fit_->setCheckable(true);
    auto* save = new QPushButton(QStringLiteral("保存图像…"), this);
    save->setObjectName(QStringLiteral("SavePlot"));
    auto* copy = new QPushButton(QStringLiteral("复制图像"), this);
    copy->setObjectName(QStringLiteral("CopyPlot"));
    buttons->addWidget(fit_);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(copy);
    layout->addLayout(buttons);
    fit_text_ = new QLabel(this);
    fit_text_->setObjectName(QStringLiteral("FitText"));
    fit_text_->setWordWrap(true);
    fit_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fit_text_->setMinimumHeight(54);
    fit_text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(fit_text_);

    connect(x_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(y_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(fit_, &QPushButton::toggled, this, [this] { redraw(); });
    connect(save, &QPushButton::clicked, this, [this] { save_plot_as(); });
    connect(copy, &QPushButton::clicked, this, [this] { copy_plot(); });
    // The choosers are still empty, so both columns are -1 and this draws an empty plot.
    // columns_changed fills them later.
    redraw();
}

// The column number is the item's data; -1 stands for no choice.
int NotebookChart::x_column() const { return x_->currentIndex() < 0 ? -1 : x_->currentData().toInt(); }
int NotebookChart::y_column() const { return y_->currentIndex() < 0 ? -1 : y_->currentData().toInt(); }

void NotebookChart::fill(QComboBox* box, Quantity fallback) {
    const int chosen = box->currentIndex() < 0 ? -1 : box->currentData().toInt();
    const auto& columns = book_.columns();
    // The choice is remembered by column number, which may now lie past the end or belong to a
    // meter that is no longer present.
    const bool keep = chosen >= 0 && chosen < static_cast<int>(columns.size()) && columns[chosen].present;
    const int want = keep ? chosen : book_.first_column(fallback);
    // Clearing and refilling would otherwise emit currentIndexChanged and redraw from half-filled
    // choosers. With the signals blocked, columns_changed has to redraw once itself after both are
    // filled.
    const QSignalBlocker quiet(box);
    box->clear();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        QString text = QString::fromStdString(book_.heading(static_cast<int>(c)));
        if (!columns[c].present) text += QStringLiteral("（已移除）");
        box->addItem(text, static_cast<int>(c));
    }
    // Without a wanted column the first item is taken, or none if the box is empty.
    box->setCurrentIndex(want >= 0 ? box->findData(want) : (box->count() > 0 ? 0 : -1));
}

void NotebookChart::columns_changed() {
    fill(x_, Quantity::Current);
    fill(y_, Quantity::Voltage);
    redraw();
}

void NotebookChart::rows_changed() { redraw(); }

QString NotebookChart::axis_title(int column) const {
    if (column < 0) return {};
    const NotebookColumn& c = book_.columns()[column];
    const QuantityInfo& q = quantity_info(c.quantity);
    QString title = utf8(q.word) + QLatin1Char(' ') + utf8(q.symbol);
    if (!q.unit.empty()) title += QLatin1Char('/') + utf8(q.unit);
    // The count includes the column itself, so 1 means that no other column has this quantity.
    // From 2 on the meter's name is added to tell the axes apart.
    const auto same = std::count_if(book_.columns().begin(), book_.columns().end(),
                                    [&](const NotebookColumn& o) { return o.quantity == c.quantity; });
    if (same > 1) title += QStringLiteral("（%1）").arg(QString::fromStdString(c.name));
    return title;
}

void NotebookChart::redraw() {
    std::vector<double> x, y;
    const int xc = x_column(), yc = y_column();
    // Unless both columns are chosen, x and y stay empty, which removes the old points and gives
    // the axes their default range.
    if (xc >= 0 && yc >= 0) book_.points(xc, yc, x, y);
    QList<QPointF> pts;
    pts.reserve(static_cast<qsizetype>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) pts.append(QPointF(x[i], y[i]));
    points_->replace(pts);
    set_range(x_axis_, x);
    set_range(y_axis_, y);
    x_axis_->setTitleText(axis_title(xc));
    y_axis_->setTitleText(axis_title(yc));
    // show_fit only appends, and adds nothing when the fit is refused, so the old line has to go
    // first.
    line_->clear();
    // The limits are read back from the axis because set_range rounds them; the line then reaches
    // from edge to edge of the plot. This must come after set_range.
    if (fit_->isChecked())
        show_fit(x, y, x_axis_->min(), x_axis_->max());
    else
        fit_text_->clear();
}

void NotebookChart::show_fit(const std::vector<double>& x, const std::vector<double>& y, double x_from,
                             double x_to) {
    // On a refusal the label gives the reason, and the line series stays empty as redraw left it.
    const FitResult r = fit_line(x, y);
    if (r.refusal == FitRefusal::TooFewPoints) {
        fit_text_->setText(QStringLiteral("至少要有两个点才能拟合直线。"));
        return;
    }
    if (r.refusal == FitRefusal::VerticalColumn) {
        fit_text_->setText(QStringLiteral("所有点的横坐标都相同，无法拟合直线。"));
        return;
    }
    const LineFit& f = r.line;
    // Two end points make the line. With slope 2, intercept 1 and an axis from 0 to 5 they are (0,
    // 1) and (5, 11).
    line_->append(x_from, f.slope * x_from + f.intercept);
    line_->append(x_to, f.slope * x_to + f.intercept);
    // The columns are valid indexes here: redraw passes points only when both are chosen, and a
    // fit without points has been refused above.
    const Quantity qx = book_.columns()[x_column()].quantity;
    const Quantity qy = book_.columns()[y_column()].quantity;
    const FitText t = describe_fit(f, qx, qy, book_.decimals(x_column()), book_.decimals(y_column()));
    // The label receives HTML, so the texts are escaped; a "<" in them is then shown instead of
    // being read as a tag.
    QString html = QStringLiteral("<b>%1</b><br>%2").arg(QString::fromStdString(t.equation).toHtmlEscaped(),
                                                        QString::fromStdString(t.errors).toHtmlEscaped());
    if (!t.hint.empty())
        html += QStringLiteral("<br><span style=\"color:#1a6a1a\">%1</span>")
                    .arg(QString::fromStdString(t.hint).toHtmlEscaped());
    fit_text_->setText(html);
}

bool NotebookChart::save_plot(const QString& path) {
    // Only the suffix svg, in upper or lower case, selects SVG. Every other path is written as
    // PNG, whatever its suffix says.
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(view_->size());
        // The view box has the size of the view, so the drawing keeps the view's own coordinates.
        svg.setViewBox(QRect(QPoint(0, 0), view_->size()));
        svg.setTitle(QStringLiteral("数据记录"));
        QPainter p;
        if (!p.begin(&svg)) return false;
        view_->render(&p);
        return p.end();
    }
    return view_->grab().save(path, "PNG");
}

void NotebookChart::copy_plot() { QApplication::clipboard()->setImage(view_->grab().toImage()); }

void NotebookChart::save_plot_as() {
    QFileDialog dialog(this, QStringLiteral("保存图像"), QString(),
                       QStringLiteral("PNG 图像 (*.png);;SVG 图像 (*.svg)"));
    dialog.setObjectName(QStringLiteral("SavePlotDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // The default suffix is added to a name typed without one, and save_plot picks the format by
    // suffix. It must therefore follow the filter, or a plot meant as SVG would be written as PNG.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    if (!save_plot(path))
        QMessageBox::information(this, QString::fromUtf8(kAppTitle), QStringLiteral("无法写入文件 %1。").arg(path));
}

}  // namespace ampelora
