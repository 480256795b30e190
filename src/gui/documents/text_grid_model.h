#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "core/documents/table/grid_table_editor.h"

// A table model over one page of a grid table's editor. The grid's heading
// row is not shown as a row: the view's header shows `headings` instead, and
// each heading's tooltip tells what the column holds (the table's hints).
// The first `fixedColumns` columns are read-only. A cell typed in goes
// through the editor, as one undo step.
class TextGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    TextGridModel(fenwarp::GridTableEditor& editor, int direction, QStringList headings,
                  int fixedColumns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Shows what the core grid holds now, after a load: the views start
    // over.
    void reload();
    // Shows what the core grid holds now, after an edit: the views keep
    // their place, selection and current cell.
    void refresh();

  signals:
    // A cell typed in changed the editor.
    void cellEdited();

  private:
    static constexpr int headingRows = 1;
    const fenwarp::TextGrid& grid() const { return editor_.page(direction_); }

    fenwarp::GridTableEditor& editor_;
    int direction_;
    QStringList headings_;
    int fixedColumns_;
};
