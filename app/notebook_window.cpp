/*
 * Runs the data recording window, with live readings and recorded rows on the left and the chart
 * on the right, all fed from one notebook. observe hands the circuit to the notebook and refreshes
 * the parts named in the change it returns, then the live table. Buttons and shortcuts alter the
 * notebook first and notify the model and the chart afterwards, because both read it by reference.
 * The callback given to the constructor hears when the window is shown or closed.
 */
#include "notebook_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <algorithm>

#include "files/notebook_csv.h"
#include "maker.h"
#include "notebook_chart.h"
#include "notebook_model.h"

namespace ampelora {

namespace {

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

void fit_columns(QTableView* view) {
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Wide enough for "超量程" before any row asks for it.
    view->horizontalHeader()->setMinimumSectionSize(view->fontMetrics().horizontalAdvance(QStringLiteral("超量程")) + 16);
}

}  // namespace

// Qt::Window makes this a window of its own although it has a parent, which still owns it.
NotebookWindow::NotebookWindow(QWidget* main_window, std::function<void(bool)> shown)
    : QWidget(main_window, Qt::Window), shown_(std::move(shown)) {
    setObjectName(QStringLiteral("NotebookWindow"));
    setWindowTitle(QStringLiteral("数据记录"));
    // Both observe and record take a row's time text from this function, so replacing it changes
    // the time of automatic and manual rows alike.
    clock = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); };

    auto* left = new QWidget(this);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(6, 6, 6, 6);
    lv->addWidget(new QLabel(QStringLiteral("当前读数（鼠标停在读数上显示精确值）"), left));
    live_ = new QTableWidget(0, 3, left);
    live_->setObjectName(QStringLiteral("LiveReadings"));
    live_->setHorizontalHeaderLabels({QStringLiteral("电表"), QStringLiteral("读数"), QStringLiteral("量程")});
    live_->verticalHeader()->hide();
    live_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    live_->setSelectionMode(QAbstractItemView::NoSelection);
    live_->setFocusPolicy(Qt::NoFocus);
    live_->horizontalHeader()->setStretchLastSection(true);
    live_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lv->addWidget(live_);

    auto* record_row = new QHBoxLayout;
    QPushButton* record_button = button("记录", "Record", left);
    record_button->setToolTip(QStringLiteral("记下当前所有电表的读数（空格键或回车键）"));
    auto_ = new QCheckBox(QStringLiteral("自动记录"), left);
    auto_->setObjectName(QStringLiteral("AutoRecord"));
    auto_->setToolTip(QStringLiteral("拖动滑片、调节变阻箱或改变电源电压后，电路稳定时自动记一行"));
    record_row->addWidget(record_button);
    record_row->addWidget(auto_);
    record_row->addStretch(1);
    lv->addLayout(record_row);

    // The model, and the chart further down, keep a reference to book_; the destructor makes sure
    // that they go first.
    model_ = new NotebookModel(book_, this);
    records_ = new QTableView(left);
    records_->setObjectName(QStringLiteral("Records"));
    records_->setModel(model_);
    records_->setSelectionBehavior(QAbstractItemView::SelectRows);
    records_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fit_columns(records_);
    lv->addWidget(records_, 1);

    auto* edit_row = new QHBoxLayout;
    QPushButton* delete_button = button("删除行", "DeleteRows", left);
    QPushButton* clear_button = button("清空", "ClearRows", left);
    QPushButton* rename_button = button("重命名列…", "RenameColumn", left);
    QPushButton* copy_button = button("复制表格", "CopyTable", left);
    QPushButton* export_button = button("导出 CSV…", "ExportCsv", left);
    for (QPushButton* b : {delete_button, clear_button, rename_button}) edit_row->addWidget(b);
    edit_row->addStretch(1);
    edit_row->addWidget(copy_button);
    edit_row->addWidget(export_button);
    lv->addLayout(edit_row);
    status_ = new QLabel(left);
    status_->setObjectName(QStringLiteral("NotebookStatus"));
    lv->addWidget(status_);

    chart_ = new NotebookChart(book_, this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(chart_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(900, 520);

    connect(record_button, &QPushButton::clicked, this, [this] { record(); });
    // The box only sets a flag in the notebook. Rows recorded automatically come back through
    // observe as change.recorded.
    connect(auto_, &QCheckBox::toggled, this, [this](bool on) { book_.set_auto_record(on); });
    connect(delete_button, &QPushButton::clicked, this, [this] { delete_selected_rows(); });
    connect(clear_button, &QPushButton::clicked, this, [this] { clear_rows(); });
    connect(rename_button, &QPushButton::clicked, this, [this] {
        // Table column 0 is the label, hence the minus 1; a current cell there gives -1, which
        // rename_column ignores. Without a current cell the last column is offered.
        const QModelIndex at = records_->currentIndex();
        rename_column(at.isValid() ? at.column() - 1 : static_cast<int>(book_.columns().size()) - 1);
    });
    connect(copy_button, &QPushButton::clicked, this, [this] { copy_table(); });
    connect(export_button, &QPushButton::clicked, this, [this] { export_csv(); });
    connect(records_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { rename_column(section - 1); });
    // These keys record wherever the focus is in this window, so with a button focused the space
    // bar records instead of pressing it. Return is on the main keyboard, Enter on the keypad.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this] { record(); });
    }
    auto* del = new QShortcut(QKeySequence::Delete, records_);
    // Delete acts only while the records table itself has the focus, unlike the recording keys.
    del->setContext(Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] { delete_selected_rows(); });
}

NotebookWindow::~NotebookWindow() {
    // The main window is going too: nobody to tell. The views and the model
    // read the notebook, so they go before it.
    shown_ = nullptr;
    // QWidget's destructor would delete the children only after this class's members, and so
    // book_, are gone. Deleting the direct children is enough, as each takes its own children
    // along.
    qDeleteAll(findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly));
}

void NotebookWindow::observe(const Circuit& c, bool settled) {
    // Kept for proposed_csv_path, which names the export after the experiment.
    experiment_file_ = c.current_file_name;
    const Notebook::Change change = book_.observe(c, settled, clock().toStdString());
    // Columns go first, so that a new row meets the columns it belongs to. If both changed, the
    // reset here already counts the new row, and row_appended then finds nothing to insert and
    // resets once more.
    if (change.columns) columns_changed();
    if (change.recorded) row_added();
    if (change.full) full();
    // Readings can change with neither a new column nor a new row, so the live table is refreshed
    // at each call.
    show_live();
}

// No view is touched here; they are refreshed when a later observe reports a change.
void NotebookWindow::experiment_replaced() { book_.new_experiment(); }

void NotebookWindow::show_live() {
    const auto& columns = book_.columns();
    const NotebookCells& live = book_.live();
    // The first pass only counts, so that the table gets its final size before it is filled. Its
    // condition must stay the same as the one in the second pass, or rows would be left over or
    // missing.
    int row = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].present && c < live.size() && live[c]) ++row;
    live_->setRowCount(row);
    row = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].present || c >= live.size() || !live[c]) continue;
        const Reading& r = *live[c];
        const std::string_view unit = quantity_info(columns[c].quantity).unit;
        QString reading = QString::fromStdString(r.text);
        // A unit follows only a proper value; the text of any other state stands alone.
        if (r.state == ReadingState::Value && !unit.empty()) reading += QLatin1Char(' ') + utf8(unit);
        const QString texts[] = {QString::fromStdString(columns[c].name), reading, QString::fromStdString(r.range)};
        for (int k = 0; k < 3; ++k) {
            QTableWidgetItem* item = live_->item(row, k);
            // Items are made once per cell and then reused, so later refreshes only change their
            // text and tooltip.
            if (!item) {
                item = new QTableWidgetItem;
                live_->setItem(row, k, item);
            }
            item->setText(texts[k]);
            item->setToolTip(k == 1 ? exact_tooltip(r, columns[c].quantity) : QString());
        }
        ++row;
    }
    // As tall as its rows, up to six of them.
    const int shown = std::clamp(row, 1, 6);
    // The header, the shown rows, the frame above and below and 2 pixels to spare. An empty table
    // is as tall as one with 1 row; 9 rows get the height of 6 and the rest is reached by
    // scrolling. The hidden vertical header still supplies the row height.
    live_->setFixedHeight(live_->horizontalHeader()->sizeHint().height() +
                          shown * live_->verticalHeader()->defaultSectionSize() + 2 * live_->frameWidth() + 2);
}

void NotebookWindow::columns_changed() {
    model_->reset();
    chart_->columns_changed();
}

void NotebookWindow::row_added() {
    model_->row_appended();
    // The view knows the new row only after row_appended, so scrolling has to come second.
    records_->scrollToBottom();
    chart_->rows_changed();
    status_->setText(QStringLiteral("共 %1 行").arg(book_.rows().size()));
}

void NotebookWindow::rows_changed() {
    // Deleted rows can come from anywhere in the table, which row_appended cannot express. The
    // reset also clears the table's selection and current cell.
    model_->reset();
    chart_->rows_changed();
    status_->setText(QStringLiteral("共 %1 行").arg(book_.rows().size()));
}

void NotebookWindow::full() {
    status_->setText(QStringLiteral("已记满 %1 行，不能再记录；请先导出或清空。").arg(Notebook::kMaxRows));
}

void NotebookWindow::record() {
    // A refused record is taken to mean that the notebook is full, so the status line then asks to
    // export or clear.
    if (book_.record(clock().toStdString()))
        row_added();
    else
        full();
}

void NotebookWindow::delete_selected_rows() {
    std::vector<int> rows;
    // The row numbers are copied out before the notebook changes, since the reset that follows
    // makes the indexes invalid. If no whole row is selected, the row of the current cell is used.
    for (const QModelIndex& i : records_->selectionModel()->selectedRows()) rows.push_back(i.row());
    if (rows.empty() && records_->currentIndex().isValid()) rows.push_back(records_->currentIndex().row());
    if (rows.empty()) return;
    book_.delete_rows(rows);
    rows_changed();
}

void NotebookWindow::clear_rows() {
    if (book_.rows().empty()) return;
    QMessageBox ask(QMessageBox::Question, QString::fromUtf8(kAppTitle),
                    QStringLiteral("清空全部 %1 行记录吗？").arg(book_.rows().size()),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ClearQuestion"));
    // Any answer other than yes, closing the box included, keeps the rows.
    if (ask.exec() != QMessageBox::Yes) return;
    book_.clear();
    rows_changed();
}

void NotebookWindow::rename_column(int column) {
    // Callers pass the table section minus 1, so a double click on the label heading arrives as -1
    // and does nothing.
    if (column < 0 || column >= static_cast<int>(book_.columns().size())) return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("RenameColumnDialog"));
    dialog.setWindowTitle(QStringLiteral("重命名列"));
    dialog.setLabelText(QStringLiteral("列名："));
    dialog.setTextValue(QString::fromStdString(book_.columns()[column].name));
    if (dialog.exec() != QDialog::Accepted) return;
    const QString name = dialog.textValue().trimmed();
    // A name of nothing but spaces is empty after trimming, and the old name stays.
    if (name.isEmpty()) return;
    book_.rename_column(column, name.toStdString());
    // The name appears in the table's heading and in the chart's choosers and axis titles, so both
    // are told. The live table takes it up at the next observe.
    model_->reset();
    chart_->columns_changed();
}

QString NotebookWindow::proposed_csv_path() const {
    if (experiment_file_.empty()) return QDir::current().filePath(QStringLiteral("数据记录.csv"));
    // Only the last suffix is dropped: "lab.v2.ele" proposes "lab.v2 数据记录.csv" in the same folder.
    // Without an experiment file the current folder is used.
    const QFileInfo ele(QFile::decodeName(experiment_file_.c_str()));
    return ele.dir().filePath(ele.completeBaseName() + QStringLiteral(" 数据记录.csv"));
}

bool NotebookWindow::write_csv(const QString& path) {
    const std::string bytes = csv_text(book_.text_table());
    QFile file(path);
    // Truncating keeps the tail of a longer old file from surviving behind a shorter export.
    // Without the text flag the bytes from csv_text are written unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    // QFile buffers its output, so a full disk may show up only at the flush. Success needs both
    // the full count of bytes and a good flush.
    return file.flush() && ok;
}

void NotebookWindow::export_csv() {
    QFileDialog dialog(this, QStringLiteral("导出 CSV"), proposed_csv_path(), QStringLiteral("CSV 表格 (*.csv)"));
    dialog.setObjectName(QStringLiteral("ExportCsvDialog"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(proposed_csv_path());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    if (write_csv(path))
        status_->setText(QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)));
    else
        QMessageBox::information(this, QString::fromUtf8(kAppTitle), QStringLiteral("无法写入文件 %1。").arg(path));
}

void NotebookWindow::copy_table() {
    // The same table as in the CSV export, but separated by tabs, which spreadsheets split into
    // cells when pasting.
    QApplication::clipboard()->setText(QString::fromStdString(tab_text(book_.text_table())));
    status_->setText(QStringLiteral("表格已复制，可粘贴到电子表格中"));
}

void NotebookWindow::showEvent(QShowEvent* event) {
    // The first time beside the canvas: along the right edge of the screen.
    if (!placed_) {
        // Set before the screen is looked up, so placing is tried once and later shows keep the
        // position the user chose.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect free = screen->availableGeometry();
            // If the free area spans 0 to 1919 across and the window is 900 wide, the left edge
            // lands at 1919 - 900 - 8 = 1011.
            move(free.right() - width() - 8, free.top() + 90);
        }
    }
    QWidget::showEvent(event);
    // Restoring a minimised window can send a show event too, so the callback may hear true
    // several times without a false between.
    if (shown_) shown_(true);
}

void NotebookWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Only closing is reported: hiding the window from code sends no close event. The test covers
    // an empty callback.
    if (shown_) shown_(false);
}

}  // namespace ampelora
