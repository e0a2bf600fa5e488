/*
 * Lays out a fixed-size dialog at absolute coordinates: a picture label at the back, text labels
 * over and below it, and an OK button that accepts. The picture is loaded when the dialog is
 * shown, so the constructor leaves that label blank. Mouse releases on the picture and on the web
 * label share one event filter, which opens the maker's web page.
 */
#include "about_box.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include "desktop.h"
#include "maker.h"
#include "window_fonts.h"
#include "window_picture.h"
#include "dialogs/window_place.h"

namespace ampelora {

namespace {

// The font is set before adjustSize(), which measures the text with it; the other order could cut
// the text off.
QLabel* text_label(QWidget* parent, const QString& text, int x, int y, const QFont& font, const char* color) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(color)));
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

TForm5::TForm5(std::string base_dir, QWidget* parent) : QDialog(parent), base_dir_(std::move(base_dir)) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("关于") + QString::fromUtf8(kAppTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(254, 249);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(0, 0, 253, 169);
    image1_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events instead.
    image1_->installEventFilter(this);
    text_label(this, QStringLiteral("Ampelora"), 4, 4, songti(13), "navy");
    text_label(this, QStringLiteral("电学"), 36, 20, songti(13), "navy");
    web_label_ = text_label(this, QString::fromUtf8(kMakerWebLabel), 76, 108, arial_narrow_bold_italic(16), "red");
    web_label_->setObjectName(QStringLiteral("Label6"));
    web_label_->setCursor(Qt::PointingHandCursor);
    web_label_->installEventFilter(this);
    text_label(this, QString::fromUtf8(kMakerName), 4, 176, songti(13), "navy");
    text_label(this, QString::fromUtf8(kMakerAddress), 4, 196, songti(13), "navy");
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setGeometry(88, 220, 75, 25);
    ok->setFont(songti(15));
    ok->setStyleSheet(QStringLiteral("color: navy;"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm5::setVisible(bool visible) {
    // Only a change from hidden to shown places the window, and it does so before the base call,
    // so the box does not first appear elsewhere. Showing a box that is already visible leaves it
    // where the user moved it.
    if (visible && !isVisible()) place_window(*this);
    QDialog::setVisible(visible);
}

void TForm5::showEvent(QShowEvent* event) {
    image1_->setPixmap(window_picture(*this, base_dir_, "/show.bmp"));
    image1_->lower();
    QDialog::showEvent(event);
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // The release of any mouse button counts. Returning true keeps the event from the label; other
    // events take the usual way.
    if ((watched == image1_ || watched == web_label_) && event->type() == QEvent::MouseButtonRelease) {
        Label6Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm5::Label6Click() { open_web_page(this, QString::fromUtf8(kMakerWebPage)); }

}  // namespace ampelora
