/*
 * Shows one direction of the editor's grid to a Qt view, with the grid's heading rows left out and
 * the first `fixedColumns_` columns shaded, read-only and unselectable. Reads come straight from
 * the editor on each call, so the model holds no cell text of its own. Edits go through
 * `set_cell`, and only a real change emits `dataChanged` and `cellEdited`. After the editor
 * changes, `reload()` is for a change of size and `refresh()` is for a change of text.
 */
#include "gui/documents/text_grid_model.h"

#include <QBrush>
#include <QColor>

#include "gui/qt_messages.h"

TextGridModel::TextGridModel(fenwarp::GridTableEditor& editor, int direction, QStringList headings,
                             int fixedColumns, QObject* parent)
    : QAbstractTableModel(parent),
      editor_(editor),
      direction_(direction),
      headings_(std::move(headings)),
      fixedColumns_(fixedColumns) {}

int TextGridModel::rowCount(const QModelIndex& parent) const {
    // A grid shorter than `headingRows` would give a negative count, so it shows no rows.
    if (parent.isValid() || grid().rows() < headingRows) return 0;
    return static_cast<int>(grid().rows()) - headingRows;
}

int TextGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid().columns());
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // View row 0 reads grid row `headingRows`.
        return qstr(grid().cell(static_cast<std::size_t>(index.row() + headingRows),
                                static_cast<std::size_t>(index.column())));
    }
    if (role == Qt::BackgroundRole && index.column() < fixedColumns_) {
        return QBrush(QColor("#dde3ea"));
    }
    return {};
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() < fixedColumns_) return false;
    if (!editor_.set_cell(direction_, static_cast<std::size_t>(index.row()),
                          static_cast<std::size_t>(index.column()), sstr(value.toString()))) {
        // An unchanged cell still counts as accepted, but it raises no signal.
        return true;  // the cell holds that text already
    }
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit cellEdited();
    return true;
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() < fixedColumns_) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < headings_.size()) {
        if (role == Qt::DisplayRole) return headings_.at(section);
        if (role == Qt::ToolTipRole) {
            if (section < fixedColumns_) return QString("Row number; not editable");
            const auto& table = editor_.table();
            const auto field = static_cast<std::size_t>(section - fixedColumns_);
            // The hint index is the column less the fixed columns: with one fixed column, section
            // 3 reads `hints[2]`.
            if (field < table.hints.size()) return qstr(table.hints[field]);
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TextGridModel::reload() {
    // The counts may have changed, so views re-read everything and lose their selection.
    beginResetModel();
    endResetModel();
}

void TextGridModel::refresh() {
    // The model is not reset, so views keep their selection; an empty grid has no valid corner
    // index.
    if (rowCount() == 0 || columnCount() == 0) return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {Qt::DisplayRole, Qt::EditRole});
}
