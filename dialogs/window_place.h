#pragma once
// Where a window opens: its frame's top left at a given screen point, or
// centred on the screen. Placed before the window is shown, so the window
// manager puts it there at every opening alike.
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace ampelora {

// Call while the window is hidden, just before it is shown. A given point
// is the frame's top left. Centring centres the window's own area: its frame
// is not known before the first showing, and the window must open at the
// same place every time.
inline void place_window(QWidget& w, std::optional<QPoint> frame_at = std::nullopt) {
    if (frame_at) {
        w.move(*frame_at);
        return;
    }
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area(QPoint(), w.size());
    area.moveCenter(screen->availableGeometry().center());
    w.setGeometry(area);
}

}  // namespace ampelora
