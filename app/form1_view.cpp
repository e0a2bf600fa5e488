// The view commands: zoom, full screen and the values on the apparatus,
// with the settings that remember them between runs.
#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <cmath>

#include "canvas_view.h"
#include "editing/zoom.h"
#include "form1.h"
#include "settings_store.h"

namespace ampelora {

namespace {

// Changing one of these keys makes the value saved under the old one go unread, and the default
// applies.
constexpr char kZoomKey[] = "view/zoom";
constexpr char kFullScreenKey[] = "view/full_screen";
constexpr char kShowParametersKey[] = "view/show_parameters";

void remember(const char* key, const QVariant& value) { open_settings()->setValue(QLatin1String(key), value); }

}  // namespace

void TForm1::restore_view_settings() {
    zoom_label_ = new QLabel(this);
    zoom_label_->setObjectName(QStringLiteral("ZoomLabel"));
    statusBar()->addPermanentWidget(zoom_label_);
    // The sign alone counts: any positive amount is one zoom_in, any negative one zoom_out, and 0
    // does nothing. The mouse position is the anchor, so the point under it stays put.
    canvas_->wheel_zoom = [this](double steps, QPoint at) {
        if (steps > 0) set_zoom(zoom_in(canvas_->zoom()), at);
        if (steps < 0) set_zoom(zoom_out(canvas_->zoom()), at);
    };
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, [this] {
        if (isFullScreen()) set_full_screen(false);
    });

    // The values are applied directly, not through set_zoom or show_parameters, so reading them
    // does not write them back. Full screen merely gets its mark here; the window's state is not
    // touched.
    const auto settings = open_settings();
    const bool parameters = settings->value(QLatin1String(kShowParametersKey), false).toBool();
    item(Command::ShowParameters)->setChecked(parameters);
    bench_->view().show_parameters = parameters ? 1 : 0;
    item(Command::FullScreen)->setChecked(settings->value(QLatin1String(kFullScreenKey), false).toBool());
    // Text that is not a number reads as 0, which clamp_zoom brings into range.
    canvas_->set_zoom(clamp_zoom(settings->value(QLatin1String(kZoomKey), 1.0).toDouble()));
    show_zoom();
}

void TForm1::show_zoom() {
    zoom_label_->setText(QStringLiteral("%1%").arg(std::lround(canvas_->zoom() * 100)));
}

void TForm1::set_zoom(double zoom, std::optional<QPoint> anchor) {
    zoom = clamp_zoom(zoom);
    const double old = canvas_->zoom();
    QScrollBar* h = scroll_box1_->horizontalScrollBar();
    QScrollBar* v = scroll_box1_->verticalScrollBar();
    const QSize seen = scroll_box1_->viewport()->size();
    // The canvas point under the anchor stays under it.
    const QPoint in_view = anchor ? canvas_->mapTo(scroll_box1_->viewport(), *anchor) : QPoint(seen.width() / 2, seen.height() / 2);
    // Dividing by the old zoom gives the canvas point under the anchor. With the anchor 100 into
    // the view, a scroll of 50 and zoom 1 the point is 150; at zoom 2 the scroll becomes 150 * 2 -
    // 100 = 200, which puts it at 100 again.
    const QPointF at((in_view.x() + h->value()) / old, (in_view.y() + v->value()) / old);
    // Goes before the scroll bars, as setValue cuts a value to the bar's present range. Near the
    // canvas edge that cut can still shift the point.
    canvas_->set_zoom(zoom);
    h->setValue(static_cast<int>(std::lround(at.x() * zoom - in_view.x())));
    v->setValue(static_cast<int>(std::lround(at.y() * zoom - in_view.y())));
    show_zoom();
    remember(kZoomKey, canvas_->zoom());
}

void TForm1::fit_window() {
    const QRect area = used_area(bench_->circuit());
    set_zoom(fit_zoom(area, scroll_box1_->viewport()->size()));
    // Taken after set_zoom, so the corner is in the new scale; it replaces the scroll position
    // set_zoom chose.
    const QPoint corner = canvas_->widget_point({area.left(), area.top()});
    scroll_box1_->horizontalScrollBar()->setValue(corner.x());
    scroll_box1_->verticalScrollBar()->setValue(corner.y());
}

void TForm1::set_full_screen(bool on) {
    if (on)
        showFullScreen();
    else
        showMaximized();
    // Escape gets here without touching the item, so the mark is set in this place.
    item(Command::FullScreen)->setChecked(on);
    remember(kFullScreenKey, on);
}

void TForm1::show_parameters(bool on) {
    item(Command::ShowParameters)->setChecked(on);
    bench_->view().show_parameters = on ? 1 : 0;
    bench_->Draw_obj();
    remember(kShowParametersKey, on);
}

}  // namespace ampelora
