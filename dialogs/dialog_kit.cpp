/*
 * Builds the frame, controls and opening sequence that the parameter dialogs inherit. A derived
 * constructor such as the lamp's adds its controls and calls open_record() last, which focuses the
 * first box and then runs the derived fill(); reopen() swaps the context and takes the same path.
 * Pictures handed over during fill() wait in a list until paintEvent() draws them. The two buttons
 * lead to the virtual on_ok() and on_cancel(), and messages go through services(), which follows
 * the current context.
 */
#include "dialogs/dialog_kit.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "dialogs/button_pictures.h"
#include "dialogs/window_place.h"

namespace ampelora {

QColor navy() { return QColor(0, 0, 128); }

QFont song_font(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixels);
    return font;
}

QFont sans_font(int pixels, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Tries sizes downward one pixel at a time and stops at 8, where the text may still be too wide.
// The font must carry a pixel size: one set in points reports -1, which skips the loop and is
// returned.
int fitting_pixels(const QString& text, const QFont& font, int room) {
    QFont f = font;
    int pixels = font.pixelSize();
    while (pixels > 8) {
        f.setPixelSize(pixels);
        if (QFontMetrics(f).horizontalAdvance(text) <= room) break;
        --pixels;
    }
    return pixels;
}

// With x 8, next_x 80 and 15 pixels, a text ending in U+FF1A gets 72 + 7 = 79, other texts 72.
int label_room(const QString& text, int x, int next_x, int pixels) {
    int room = next_x - x;
    if (text.endsWith(QChar(0xFF1A))) room += pixels / 2;
    return room;
}

ParameterDialog::ParameterDialog(DialogContext& ctx, const char* window_class, const char* caption, Extent client,
                                 std::optional<Pos> at, FrameStyle style)
    : QDialog(ctx.parent), ctx_(&ctx), at_(at) {
    setObjectName(QString::fromLatin1(window_class));
    setWindowTitle(QString::fromUtf8(caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (style.maximise) flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (style.resizable) resize(client.w, client.h);
    else setFixedSize(client.w, client.h);
}

ParameterDialog::~ParameterDialog() = default;

// on_cancel() by default calls QDialog::reject() by its qualified name; an override that called
// plain reject() would come back here without end.
void ParameterDialog::reject() { on_cancel(); }

void ParameterDialog::reopen(DialogContext& ctx) {
    ctx_ = &ctx;
    open_record();
}

void ParameterDialog::open_record() {
    // Each opening starts in the first box with its text selected; a box
    // the filling refuses takes the focus instead.
    QWidget* first = first_entry();
    if (first) first->setFocus(Qt::TabFocusReason);
    fill();
    // Selected after fill(), because setText() clears a selection; focusWidget() answers for the
    // dialog even before it is shown.
    if (auto* edit = qobject_cast<QLineEdit*>(first); edit && focusWidget() == edit) edit->selectAll();
}

// A fill() calls this before adding its pictures, or each reopening would stack another copy.
void ParameterDialog::clear_pictures() {
    pictures_.clear();
    update();
}

void ParameterDialog::add_picture(const QImage& picture, Pos at) {
    pictures_.push_back({picture, at});
    update();
}

QLabel* ParameterDialog::add_label(const QString& text, Pos at, const QFont& font, std::optional<int> room) {
    auto* label = new QLabel(text, this);
    QFont f = font;
    if (room) f.setPixelSize(fitting_pixels(text, font, *room));
    label->setFont(f);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, navy());
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics metrics(f);
    label->setGeometry(at.x, at.y, metrics.horizontalAdvance(text), metrics.height());
    return label;
}

QLineEdit* ParameterDialog::add_edit(Pos at, Extent size, const QFont& font, const QString& name) {
    // New widgets join the end of the focus chain, so the order of creation sets the Tab order and
    // which box first_entry() finds.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, navy());
    edit->setPalette(palette);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setGeometry(at.x, at.y, size.w, size.h);
    return edit;
}

void ParameterDialog::add_buttons(Pos ok_at, Pos cancel_at) {
    const struct {
        const char* name;
        const char* caption;
        Pos at;
        ButtonPicture picture;
    } buttons[] = {{"ok", "确定", ok_at, ButtonPicture::Ok}, {"cancel", "取消", cancel_at, ButtonPicture::Cancel}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(button_icon(b.picture), QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFont(song_font());
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, navy());
        button->setPalette(palette);
        button->setIconSize(QSize(16, 16));
        // Enter is 确定 unless another button has the focus; Escape is reject().
        button->setAutoDefault(true);
        button->setDefault(b.picture == ButtonPicture::Ok);
        button->setGeometry(b.at.x, b.at.y, 75, 25);
        if (b.picture == ButtonPicture::Ok) connect(button, &QPushButton::clicked, this, [this] { on_ok(); });
        else connect(button, &QPushButton::clicked, this, [this] { on_cancel(); });
    }
}

// Looked up at each call, so a reopened dialog uses the new context's services; the dialog's own
// are made at first need and kept.
DialogServices& ParameterDialog::services() {
    if (ctx_->services) return *ctx_->services;
    if (!own_services_) own_services_ = std::make_unique<DialogServices>();
    return *own_services_;
}

void ParameterDialog::inform(const QString& text) { services().inform(this, text); }

void ParameterDialog::refuse(const std::string& message, QLineEdit* box) {
    inform(QString::fromStdString(message));
    // The platform box blocks until it is closed, so the focus moves afterwards.
    box->setFocus();
}

void ParameterDialog::report_error(const QString& text) { services().report_error(this, text); }

void ParameterDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    for (const Picture& p : pictures_)
        if (!p.image.isNull()) painter.drawImage(p.at.x, p.at.y, p.image);
}

// isVisibleTo(this) counts a control as visible while the dialog itself is still hidden, as it is
// during construction. The walk ends when the chain comes round to the dialog, giving null if no
// control takes Tab.
QWidget* ParameterDialog::first_entry() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    return nullptr;
}

void ParameterDialog::setVisible(bool visible) {
    // A show() on a window already visible skips the placement, so it stays where the user moved
    // it.
    if (visible && !isVisible()) place_window(*this, at_ ? std::optional(QPoint(at_->x, at_->y)) : std::nullopt);
    QDialog::setVisible(visible);
}

}  // namespace ampelora
