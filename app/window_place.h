#pragma once
// Dialogs that open in the middle of the screen, whatever their owner.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ampelora {

inline void centre_on_screen(QWidget& w) {
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = w.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w.move(frame.topLeft());
}

}  // namespace ampelora
