#pragma once
// "数据记录": the lab notebook beside the canvas. It reads every meter after
// each pass, records rows on "记录" (Space or Enter) or by itself while
// "自动记录" is on, draws them, fits the line and exports the table. The
// experiment file is never touched.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "solver/notebook.h"

class QCheckBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace ampelora {

class NotebookChart;
class NotebookModel;

class NotebookWindow : public QWidget {
public:
    // `shown` follows the window being shown (true) or closed (false).
    NotebookWindow(QWidget* main_window, std::function<void(bool)> shown);
    ~NotebookWindow() override;

    // After every pass; `settled`: no further pass is pending.
    void observe(const Circuit& c, bool settled);
    // The next experiment: its meters get new columns.
    void experiment_replaced();

    void record();                 // "记录"
    void delete_selected_rows();   // "删除行"
    void clear_rows();             // "清空", after asking
    void rename_column(int column);  // asks for the name
    void export_csv();             // "导出 CSV…": asks for the file
    bool write_csv(const QString& path);
    void copy_table();             // "复制表格"

    // The text of a new row's time; tests set their own clock.
    std::function<QString()> clock;

    const Notebook& book() const { return book_; }
    QTableWidget* live_table() const { return live_; }
    QTableView* records_view() const { return records_; }
    QCheckBox* auto_record_box() const { return auto_; }
    NotebookChart* chart() const { return chart_; }
    QLabel* status() const { return status_; }
    // Where "导出 CSV…" proposes to write: beside the experiment.
    QString proposed_csv_path() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void show_live();
    void columns_changed();
    void row_added();
    void rows_changed();
    void full();

    Notebook book_;
    std::function<void(bool)> shown_;
    std::string experiment_file_;
    NotebookModel* model_;
    QTableWidget* live_;
    QTableView* records_;
    QCheckBox* auto_;
    NotebookChart* chart_;
    QLabel* status_;
    bool placed_ = false;
};

}  // namespace ampelora
