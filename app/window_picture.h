#pragma once
// The pictures of the about box and the warning window, read anew at each
// opening.
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <string>

#include "render/scaled_pictures.h"

namespace ampelora {

// Reads a window's picture; when it cannot be read the window opens without
// it and an error box says which file was missing, once the window is up.
// On a screen of more pixels the build's picture is drawn at its resolution.
inline QPixmap window_picture(QWidget& window, const std::string& base_dir, const char* relative_path) {
    const QString file = QString::fromStdString(base_dir) + QString::fromUtf8(relative_path);
    const QPixmap picture =
        QPixmap::fromImage(run_folder_picture(base_dir, QString::fromUtf8(relative_path), window.devicePixelRatioF()));
    if (picture.isNull())
        QTimer::singleShot(0, &window, [&window, file] {
            auto* box = new QMessageBox(QMessageBox::Critical, window.windowTitle(),
                                        QStringLiteral("无法读取图片文件：%1").arg(file), QMessageBox::Ok, &window);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    return picture;
}

}  // namespace ampelora
