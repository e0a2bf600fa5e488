/*
 * Presents the notebook to a table view without copying it: cells and headings are read from the
 * notebook on request, and only the number of rows is stored here. Table column 0 is the row's
 * label, so notebook column n appears as table column n + 1. After changing the notebook its owner
 * must call row_appended or reset, or the view does not learn of the change.
 */
#include "notebook_model.h"

#include <QColor>

#include "solver/response.h"

namespace ampelora {

QString exact_tooltip(const Reading& r, Quantity q) {
    // Without an exact value the text is empty, which shows no tooltip.
    if (!r.exact) return {};
    const std::string_view unit = quantity_info(q).unit;
    QString text = QStringLiteral("精确值 %1").arg(QString::fromStdString(general_form(*r.exact, 6)));
    if (!unit.empty()) text += QLatin1Char(' ') + QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
    if (!r.range.empty()) text += QStringLiteral("（量程 %1）").arg(QString::fromStdString(r.range));
    return text;
}

NotebookModel::NotebookModel(const Notebook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book), shown_rows_(static_cast<int>(book.rows().size())) {}

// This is the count last announced to the view; the notebook may already hold more rows. A valid
// parent gets 0 because cells have no children.
int NotebookModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_rows_; }

int NotebookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1 + static_cast<int>(book_.columns().size());
}

QVariant NotebookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(book_.rows().size())) return {};
    const NotebookRow& row = book_.rows()[index.row()];
    if (index.column() == 0) return role == Qt::DisplayRole ? QString::fromStdString(row.label) : QVariant();
    const int col = index.column() - 1;
    // A row may hold fewer cells than there are columns now, and a cell may be empty; both are
    // shown blank.
    if (col >= static_cast<int>(row.cells.size()) || !row.cells[col]) return {};
    const Reading& r = *row.cells[col];
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(r.text);
        case Qt::ToolTipRole: return exact_tooltip(r, book_.columns()[col].quantity);
        case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return r.state == ReadingState::Value ? QVariant() : QVariant(QColor(Qt::darkRed));
        default: return {};
    }
}

QVariant NotebookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section == 0)
        return role == Qt::DisplayRole ? QString::fromStdString(book_.label_heading()) : QVariant();
    const int col = section - 1;
    if (col >= static_cast<int>(book_.columns().size())) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(book_.heading(col));
    if (role == Qt::ToolTipRole)
        return book_.columns()[col].present ? QStringLiteral("双击可重命名此列") : QStringLiteral("这只电表已不在电路中");
    return {};
}

void NotebookModel::row_appended() {
    const int n = static_cast<int>(book_.rows().size());
    // Without new rows the range below would run backwards, so everything is reset instead. With 5
    // rows shown and 7 in the notebook, rows 5 to 6 are announced.
    if (n <= shown_rows_) return reset();
    beginInsertRows({}, shown_rows_, n - 1);
    // The count must change between begin and end, so that rowCount agrees with what each call
    // tells the view.
    shown_rows_ = n;
    endInsertRows();
}

void NotebookModel::reset() {
    beginResetModel();
    shown_rows_ = static_cast<int>(book_.rows().size());
    endResetModel();
}

}  // namespace ampelora
