// The main window's side of undo and redo, the clipboard, the grid and the
// status bar: the editor does the work, the window keeps its items in step.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>

#include "canvas_view.h"
#include "form1.h"
#include "settings_store.h"

namespace ampelora {

namespace {

constexpr char kSnapSetting[] = "editing/snapToGrid";

void enable(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}

}  // namespace

void TForm1::build_edit_state() {
    file_label_ = new QLabel(statusBar());
    file_label_->setObjectName(QStringLiteral("FileLabel"));
    modified_label_ = new QLabel(statusBar());
    modified_label_->setObjectName(QStringLiteral("ModifiedLabel"));
    statusBar()->addWidget(file_label_);
    statusBar()->addWidget(modified_label_);
    bench_->history().on_change([this] { update_edit_state(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { read_clipboard(); });
    // Anything but the stored "true" (a damaged value too) is the default, off.
    const bool snap = open_settings()->value(QString::fromLatin1(kSnapSetting)).toString() == QLatin1String("true");
    editor_->set_snap_to_grid(snap);
    item(Command::SnapToGrid)->setChecked(snap);
    read_clipboard();
}

void TForm1::update_edit_state() {
    if (!file_label_) return;
    // Before the first New or Open there is no experiment to act on; the
    // shortcuts work apart from their menu, so the items say it themselves.
    const bool experiment = experiment_open_;
    enable(item(Command::Undo), experiment && editor_->can_undo());
    enable(item(Command::Redo), experiment && editor_->can_redo());
    const bool element = experiment && editor_->copy().has_value();
    for (const Command c : {Command::Copy, Command::Cut})
        for (QAction* a : command_items_[c]) enable(a, element);
    for (const Command c : {Command::Paste, Command::PasteHere})
        for (QAction* a : command_items_[c]) enable(a, experiment && clipboard_.has_value());
    const std::string& path = bench_->circuit().current_file_name;
    file_label_->setText(path.empty() ? QStringLiteral("未命名")
                                      : QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName());
    modified_label_->setText(bench_->history().modified() ? QStringLiteral("已修改") : QString());
}

void TForm1::read_clipboard() {
    clipboard_.reset();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kClipboardMimeType);
    if (mime && mime->hasFormat(type)) {
        const QByteArray bytes = mime->data(type);
        clipboard_ = decode_payload(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    update_edit_state();
}

void TForm1::copy_to_clipboard(const ElementPayload& payload) {
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kClipboardMimeType), QByteArray::fromStdString(encode_payload(payload)));
    QGuiApplication::clipboard()->setMimeData(mime);
    clipboard_ = payload;
    update_edit_state();
}

void TForm1::paste(std::optional<Point> at) {
    read_clipboard();  // another window of the program may have copied since
    if (clipboard_) editor_->paste(*clipboard_, at);
}

std::optional<Point> TForm1::mouse_on_canvas() const {
    const QPoint global = QCursor::pos();
    if (QApplication::widgetAt(global) != canvas_) return std::nullopt;
    return canvas_->canvas_point(QPointF(canvas_->mapFromGlobal(global)));
}

void TForm1::SnapToGridClick() {
    const bool on = item(Command::SnapToGrid)->isChecked();
    editor_->set_snap_to_grid(on);
    open_settings()->setValue(QString::fromLatin1(kSnapSetting), on);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) read_clipboard();
    QMainWindow::changeEvent(event);
}

}  // namespace ampelora
