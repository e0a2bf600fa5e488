#pragma once
// Where a window opens: its frame's top left at a given screen point, or the
// frame centred on the screen. Placed before the window is shown, so the
// window manager puts the frame there at every opening alike.
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace ampelora {

inline QPoint centred_frame_position(const QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    QRect frame = w.frameGeometry();
    if (screen) frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

// Call while the window is hidden, just before it is shown.
inline void place_window(QWidget& w, std::optional<QPoint> frame_at = std::nullopt) {
    w.move(frame_at ? *frame_at : centred_frame_position(w));
}

}  // namespace ampelora
