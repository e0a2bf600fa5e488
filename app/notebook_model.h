#pragma once
// The recorded rows of the notebook as a table view shows them: the time,
// then one column per meter; the exact value in each reading's tooltip.
#include <QAbstractTableModel>

#include "solver/notebook.h"

namespace ampelora {

class NotebookModel : public QAbstractTableModel {
public:
    NotebookModel(const Notebook& book, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The notebook gained its last row.
    void row_appended();
    // Columns, names or rows changed in any other way.
    void reset();

private:
    const Notebook& book_;
    int shown_rows_ = 0;
};

// "精确值 1.23457 V（量程 3 V）": the tooltip of a reading.
QString exact_tooltip(const Reading& r, Quantity q);

}  // namespace ampelora
