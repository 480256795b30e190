#pragma once

#include <QTableView>
#include <optional>

class QAction;

// The column-titled data grid with in-place editing: a table view over a
// model of the core's text grid. Editing starts on a key, a double click or F2;
// the user may resize the columns. The first columns may be fixed: they stay
// in place while the others scroll sideways.
//
// The keyboard leaves the grid as it leaves any other control: Ctrl+Tab and
// Ctrl+Shift+Tab go to the next or previous control, and so do Tab from the
// last cell and Shift+Tab from the first. The editing commands (clear, copy,
// paste, insert, delete and move rows) are actions with shortcuts, also on
// the context menu; the grid only signals them, its dialog carries them out.
class Grid : public QTableView {
    Q_OBJECT
  public:
    // The commands, in the order the context menu lists them.
    enum class Command { Copy, Paste, Clear, InsertRow, DeleteRows, MoveUp, MoveDown };

    // A rectangle of model cells, both ends included.
    struct Block {
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        int rows() const { return bottom - top + 1; }
    };

    explicit Grid(const QString& name, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Keeps the first `count` columns in place while the grid scrolls sideways.
    void setFixedColumns(int count);
    int fixedColumns() const { return fixedColumns_; }
    // The width the fixed columns take at the grid's left.
    int fixedWidth() const;

    // Gives every column the same width, the grid's width divided by `parts`
    // with the fraction dropped, and returns that width.
    int fitColumns(int parts);

    // Writes a cell being edited into the model, so that a button pressed
    // while typing sees the text.
    void commitEdit();

    // Scrolls to the first row and the first column: a table just loaded is
    // shown from its top, whatever was scrolled to before.
    void showFirstCells();

    // Where a column begins within the viewport: a fixed column at its own
    // place, the others as scrolled.
    int columnViewportX(int column) const;

    // The selected cells' bounding block; the current cell without a
    // selection. Nothing without either.
    std::optional<Block> selectedBlock() const;
    // Selects the block and makes its top left cell the current one, keeping
    // the view where it is unless the block is out of sight.
    void selectBlock(const Block& block);
    QAction* action(Command command) const { return actions_[static_cast<int>(command)]; }

  signals:
    void commandTriggered(Grid::Command command);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  private:
    void addCommands();
    // Gives the focus to the next (or previous) control outside the grid.
    void leave(bool forward);
    // Whether the current cell is the last (or first) editable one.
    bool atEdge(bool forward) const;
    void placeFixedView();
    void showOnlyFixedColumns();

    QTableView* fixedView_ = nullptr;  // drawn over the fixed columns
    QAction* actions_[7] = {};
    int fixedColumns_ = 0;
};
