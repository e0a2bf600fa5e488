/*
 * Shows a fixed-size, non-modal warning, with a text label over a picture that fills the window.
 * warn() sets the text before showing; showing goes through setVisible(), which places the window,
 * and showEvent(), which loads the picture. Hiding releases the picture, and a mouse release on it
 * closes the window.
 */
#include "warning_window.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include "window_fonts.h"
#include "window_picture.h"
#include "dialogs/window_place.h"

namespace ampelora {

TForm4::TForm4(std::string base_dir, QWidget* parent) : QDialog(parent), base_dir_(std::move(base_dir)) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("警告"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(false);
    setFixedSize(245, 320);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 0, 245, 321);
    image1_->installEventFilter(this);
    label1_ = new QLabel(QStringLiteral("您这样就让电池短路了！"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(kaiti_bold(16));
    label1_->setStyleSheet(QStringLiteral("color: red; background: transparent;"));
    // Lets clicks on the text reach the picture beneath, whose event filter closes the window.
    label1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label1_->move(4, 72);
    label1_->adjustSize();
}

void TForm4::warn(const QString& text) {
    label1_->setText(text);
    label1_->adjustSize();
    show();
    raise();
}

QString TForm4::text() const { return label1_->text(); }

void TForm4::setVisible(bool visible) {
    // Only a hidden window is placed, so a further warning while it is open changes the text and
    // leaves the window where the user moved it.
    if (visible && !isVisible()) place_window(*this);
    QDialog::setVisible(visible);
}

void TForm4::showEvent(QShowEvent* event) {
    image1_->setPixmap(window_picture(*this, base_dir_, "//warning.bmp"));
    QDialog::showEvent(event);
}

void TForm4::hideEvent(QHideEvent* event) {
    image1_->setPixmap(QPixmap());
    QDialog::hideEvent(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image1_ && event->type() == QEvent::MouseButtonRelease) {
        close();  // Image1Click
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ampelora
