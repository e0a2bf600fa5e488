#pragma once
// The lab notebook: the live readings of every meter, the rows recorded
// from them, and the decision when a row is recorded by itself. Windows
// and the report tool's sweep drive it; nothing here draws.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/tables.h"
#include "solver/meter_readings.h"

namespace ampelora {

struct NotebookColumn {
    MeterRef meter;  // where the meter was seen last
    std::string name;
    Quantity quantity = Quantity::Current;
    bool present = true;  // false once the meter is gone: the column ends
};

// One reading per column; none where the column's meter was not there.
using NotebookCells = std::vector<std::optional<Reading>>;

struct NotebookRow {
    std::string label;  // the time, or the swept value
    NotebookCells cells;
};

class Notebook {
public:
    static constexpr int kMaxRows = 10000;

    explicit Notebook(std::string label_heading = "时间") : label_heading_(std::move(label_heading)) {}

    struct Change {
        bool columns = false;   // a column was added or ended
        bool recorded = false;  // the automatic record added a row
        bool full = false;      // it wanted to, but the rows are full
    };
    // After every pass. `settled`: no further pass is pending. Reads every
    // meter; with the automatic record on, a changed slider, dial or source
    // value records a row once the circuit has settled.
    Change observe(const Circuit& c, bool settled, const std::string& label);

    // Appends the live readings; false when the rows are full.
    bool record(const std::string& label);
    void delete_rows(std::vector<int> rows);
    void clear() { rows_.clear(); }
    void rename_column(int column, std::string name);
    void set_auto_record(bool on);
    bool auto_record() const { return auto_record_; }
    // The next experiment's meters get columns of their own; the rows stay.
    void new_experiment();

    const std::vector<NotebookColumn>& columns() const { return columns_; }
    const NotebookCells& live() const { return live_; }
    const std::vector<NotebookRow>& rows() const { return rows_; }
    const std::string& label_heading() const { return label_heading_; }

    // "A (A)": the column's name and unit.
    std::string heading(int column) const;
    // The first present column of the quantity, or -1.
    int first_column(Quantity q) const;
    // The recorded rows where both columns hold a number.
    void points(int x_column, int y_column, std::vector<double>& x, std::vector<double>& y) const;
    // Most digits after the point among the column's recorded numbers; -1 for none.
    int decimals(int column) const;
    // The heading line, then one line per row, as the table shows them.
    std::vector<std::vector<std::string>> text_table() const;

private:
    using Key = std::tuple<int, int, int>;  // experiment, kind, id

    std::string label_heading_;
    std::vector<NotebookColumn> columns_;
    std::map<Key, int> column_of_;
    NotebookCells live_;
    std::vector<NotebookRow> rows_;
    int experiment_ = 0;
    bool auto_record_ = false;
    std::vector<double> controls_now_;
    std::vector<double> controls_recorded_;
};

// Everything the automatic record watches: rheostat sliders and totals,
// resistance boxes, and the values of the sources.
std::vector<double> control_settings(const Circuit& c);

}  // namespace ampelora
