/*
 * Keeps a table of meter readings that grows in both directions: observe adds columns as new
 * meters appear, and record copies the latest readings into a row. Each pass refreshes the live
 * cells and control values before deciding on an automatic row, so that row holds the readings of
 * the same pass. Columns are not removed, so their indices stay valid, and older rows may be
 * shorter than the column list. The query methods read cells through one helper that allows for
 * this.
 */
#include "solver/notebook.h"

#include <algorithm>
#include <functional>

#include "model/kinds.h"

namespace ampelora {

// The values are compared as one list, so adding or removing a source counts as a change too. One
// rheostat and one source give four numbers: slider, r_total, emf, r.
std::vector<double> control_settings(const Circuit& c) {
    std::vector<double> s;
    for (int i = 0, n = first_free(c.hdbzq); i < n; ++i) {
        s.push_back(c.hdbzq[i].slider);
        s.push_back(c.hdbzq[i].r_total);
    }
    for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
        const TwoObjRecord& t = c.two_obj[i];
        if (t.kind == kResistanceBox) s.push_back(t.r);
        if (!is_source_kind(t.kind)) continue;
        s.push_back(t.emf);
        s.push_back(t.r);
    }
    return s;
}

Notebook::Change Notebook::observe(const Circuit& c, bool settled, const std::string& label) {
    Change change;
    const std::vector<MeterReading> meters = read_meters(c);
    std::vector<bool> seen(columns_.size(), false);
    NotebookCells live(columns_.size());
    for (const MeterReading& m : meters) {
        const Key key{experiment_, m.meter.kind, m.meter.id};
        // A known meter keeps its column and any name given by rename_column; only its place in
        // the tables is refreshed.
        auto it = column_of_.find(key);
        if (it == column_of_.end()) {
            it = column_of_.emplace(key, static_cast<int>(columns_.size())).first;
            columns_.push_back({m.meter, m.name, m.quantity, true});
            seen.push_back(false);
            live.emplace_back();
            change.columns = true;
        }
        const int col = it->second;
        seen[col] = true;
        columns_[col].meter = m.meter;
        live[col] = m.reading;
    }
    // A column whose meter has vanished stays with an empty live cell, and is marked present again
    // if the same key returns.
    for (std::size_t col = 0; col < columns_.size(); ++col) {
        if (columns_[col].present != seen[col]) change.columns = true;
        columns_[col].present = seen[col];
    }
    live_ = std::move(live);
    controls_now_ = control_settings(c);
    // A change seen before the circuit settles is not lost: the recorded controls stay behind
    // until a settled pass compares them.
    if (auto_record_ && settled && controls_now_ != controls_recorded_) {
        if (record(label))
            change.recorded = true;
        else
            change.full = true;
    }
    return change;
}

bool Notebook::record(const std::string& label) {
    // Updated even when the rows are full, so observe reports full once per change and not on
    // every pass. A manual record also moves this baseline, which avoids an automatic duplicate.
    controls_recorded_ = controls_now_;
    if (static_cast<int>(rows_.size()) >= kMaxRows) return false;
    rows_.push_back({label, live_});
    return true;
}

void Notebook::delete_rows(std::vector<int> rows) {
    // Erasing from the highest index down keeps the remaining indices right, and duplicates must
    // go first: {1, 3, 3} erases row 3, then row 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int r : rows)
        if (r >= 0 && r < static_cast<int>(rows_.size())) rows_.erase(rows_.begin() + r);
}

void Notebook::rename_column(int column, std::string name) {
    if (column >= 0 && column < static_cast<int>(columns_.size())) columns_[column].name = std::move(name);
}

void Notebook::set_auto_record(bool on) {
    auto_record_ = on;
    // What is set now is the starting point, not a change.
    controls_recorded_ = controls_now_;
}

// Changes only the key, so the old columns end and new ones appear at the next observe.
void Notebook::new_experiment() { ++experiment_; }

std::string Notebook::heading(int column) const {
    // An index out of range throws here, whereas rename_column ignores it.
    const NotebookColumn& c = columns_.at(column);
    const std::string_view unit = quantity_info(c.quantity).unit;
    return unit.empty() ? c.name : c.name + " (" + std::string(unit) + ")";
}

int Notebook::first_column(Quantity q) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].present && columns_[i].quantity == q) return static_cast<int>(i);
    return -1;
}

namespace {

// Null both for a column added after the row was recorded and for a meter absent at the time. The
// pointer is into the row, so it lasts only while the row stays in place.
const Reading* cell(const NotebookRow& row, int column) {
    if (column < 0 || column >= static_cast<int>(row.cells.size()) || !row.cells[column]) return nullptr;
    return &*row.cells[column];
}

}  // namespace

void Notebook::points(int x_column, int y_column, std::vector<double>& x, std::vector<double>& y) const {
    x.clear();
    y.clear();
    for (const NotebookRow& row : rows_) {
        const Reading* a = cell(row, x_column);
        const Reading* b = cell(row, y_column);
        // Skipping the whole row keeps x and y the same length and paired by index.
        if (!a || !b || !a->value || !b->value) continue;
        x.push_back(*a->value);
        y.push_back(*b->value);
    }
}

int Notebook::decimals(int column) const {
    int d = -1;
    for (const NotebookRow& row : rows_)
        if (const Reading* r = cell(row, column); r && r->value) d = std::max(d, r->decimals);
    return d;
}

std::vector<std::vector<std::string>> Notebook::text_table() const {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(rows_.size() + 1);
    std::vector<std::string> head{label_heading_};
    for (std::size_t c = 0; c < columns_.size(); ++c) head.push_back(heading(static_cast<int>(c)));
    lines.push_back(std::move(head));
    for (const NotebookRow& row : rows_) {
        std::vector<std::string> line{row.label};
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Reading* r = cell(row, static_cast<int>(c));
            // An absent meter gives an empty string, unlike an unconnected one, whose reading has
            // its own text.
            line.push_back(r ? r->text : std::string());
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace ampelora
