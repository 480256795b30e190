/*
 * A spreadsheet-like table view that starts editing on typing, a double click or the edit key, and
 * allows only one contiguous selected block. Seven commands are actions with keys and a context
 * menu entry; each only emits commandTriggered, and the owner carries it out. Ctrl+Tab, or Tab at
 * an edge cell, moves the focus out of the grid. Optional fixed columns are a second view that
 * shares the model and the selection, laid over the left edge and kept in step with the grid's
 * widths, scrolling and geometry.
 */
#include "gui/widgets/grid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>

namespace {

struct CommandKeys {
    Grid::Command command;
    const char* text;
    QList<QKeySequence> keys;
};

// Delete and Backspace clear, as in a spreadsheet; Ctrl+I inserts a row above
// the current one, Ctrl+Minus deletes the selected rows.
const CommandKeys& commandKeys(Grid::Command command) {
    // The entries stand in Command's order, because commandKeys indexes this array by the enum's
    // integer value.
    static const CommandKeys keys[] = {
        {Grid::Command::Copy, "Copy", {QKeySequence::Copy}},
        {Grid::Command::Paste, "Paste", {QKeySequence::Paste}},
        {Grid::Command::Clear,
         "Clear cells",
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}},
        {Grid::Command::InsertRow, "Insert row above", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {Grid::Command::DeleteRows, "Delete rows", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {Grid::Command::MoveUp, "Move rows up", {QKeySequence(Qt::ALT | Qt::Key_Up)}},
        {Grid::Command::MoveDown, "Move rows down", {QKeySequence(Qt::ALT | Qt::Key_Down)}},
    };
    return keys[static_cast<int>(command)];
}

}  // namespace

Grid::Grid(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    addCommands();
}

void Grid::addCommands() {
    // The count 7 must match the keys table; actions_ is filled in command order, and the context
    // menu lists the actions in that order.
    for (int c = 0; c < 7; ++c) {
        const CommandKeys& keys = commandKeys(static_cast<Command>(c));
        auto* action = new QAction(tr(keys.text), this);
        action->setObjectName(QString(keys.text).remove(' '));
        action->setShortcuts(keys.keys);
        // Only while the grid itself has the focus: in a cell being edited
        // the keys edit the text.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this,
                [this, command = keys.command] { emit commandTriggered(command); });
        addAction(action);
        actions_[c] = action;
    }
}

void Grid::contextMenuEvent(QContextMenuEvent* event) {
    // A click reaches here from the viewport, in its coordinates; the menu
    // key from the view itself, for the current cell.
    const QModelIndex index =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    // Right-clicking outside the selection moves the current cell to the clicked one, so the
    // commands act there; a click inside the selection leaves it intact.
    if (index.isValid() && !selectionModel()->isSelected(index)) setCurrentIndex(index);
    QMenu menu(this);
    for (QAction* action : actions_) {
        menu.addAction(action);
        // Separators after Clear and after Delete rows split the menu into clipboard, row-edit and
        // move groups.
        if (action == this->action(Command::Clear) || action == this->action(Command::DeleteRows)) {
            menu.addSeparator();
        }
    }
    menu.exec(event->globalPos());
}

// The bounding rectangle of the selected cells, or the current cell alone when nothing is
// selected, or nothing without a current cell. For example, cells (2,1) and (4,3) give top 2, left
// 1, bottom 4 and right 3.
std::optional<Grid::Block> Grid::selectedBlock() const {
    if (selectionModel() == nullptr) return std::nullopt;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return std::nullopt;
        return Block{current.row(), current.column(), current.row(), current.column()};
    }
    Block block{selected.first().row(), selected.first().column(), selected.first().row(),
                selected.first().column()};
    for (const QModelIndex& index : selected) {
        block.top = std::min(block.top, index.row());
        block.bottom = std::max(block.bottom, index.row());
        block.left = std::min(block.left, index.column());
        block.right = std::max(block.right, index.column());
    }
    return block;
}

// Makes the top-left cell current without touching the selection, then selects exactly the block
// and scrolls to it; a block past the model's rows or columns does nothing.
void Grid::selectBlock(const Block& block) {
    if (model() == nullptr) return;
    const QModelIndex topLeft = model()->index(block.top, block.left);
    const QModelIndex bottomRight = model()->index(block.bottom, block.right);
    if (!topLeft.isValid() || !bottomRight.isValid()) return;
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight),
                             QItemSelectionModel::ClearAndSelect);
    scrollTo(topLeft);
}

void Grid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Shift+Tab arrives as Backtab, so either that key or the Shift modifier means going
    // backwards.
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        leave(!back);
        return;
    }
    QTableView::keyPressEvent(event);
}

// An empty or missing model counts as an edge, while a missing current cell does not. Backwards,
// the edge is any cell of the first row whose column is at most fixedColumns_; for example,
// columns 0 to 2 when two columns are fixed.
bool Grid::atEdge(bool forward) const {
    if (model() == nullptr || model()->rowCount() == 0) return true;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return false;
    if (forward) {
        return current.row() == model()->rowCount() - 1 &&
               current.column() == model()->columnCount() - 1;
    }
    return current.row() == 0 && current.column() <= fixedColumns_;
}

// At an edge, Tab leaves the grid instead of moving between cells.
bool Grid::focusNextPrevChild(bool next) {
    if (atEdge(next)) {
        leave(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab in a cell being edited moves on to the next cell; Ctrl+Tab, and
    // Tab at the grid's end, leave the grid.
    const bool moving = hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if (moving && ((QApplication::keyboardModifiers() & Qt::ControlModifier) || atEdge(forward))) {
        // Closed with NoHint, so the base class does not also step to another cell before the
        // focus leaves.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        leave(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

// Walks the focus chain to the first widget outside the grid and its children that is visible,
// enabled and takes Tab focus; if the walk returns to the grid, the focus stays put.
void Grid::leave(bool forward) {
    QWidget* widget = this;
    do {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        const bool inside = widget == this || isAncestorOf(widget);
        if (!inside && widget->isVisibleTo(window()) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (widget != this);
}

void Grid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (fixedView_ != nullptr) {
        fixedView_->setModel(model);
        // Sharing the selection model, not only the model, makes a selection show in both views.
        fixedView_->setSelectionModel(selectionModel());
        showOnlyFixedColumns();
    }
}

void Grid::setFixedColumns(int count) {
    fixedColumns_ = count;
    if (fixedView_ == nullptr) {
        // The fixed columns are a second view over the same model and
        // selection, laid over the grid's left edge; the grid's own copies of
        // those columns scroll away beneath it.
        fixedView_ = new QTableView(this);
        fixedView_->setObjectName("FixedColumns");
        fixedView_->setFocusPolicy(Qt::NoFocus);
        fixedView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        fixedView_->verticalHeader()->setVisible(false);
        fixedView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        fixedView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fixedView_->horizontalHeader()->setHighlightSections(false);
        fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixedView_->setVerticalScrollMode(verticalScrollMode());
        fixedView_->setWordWrap(false);
        fixedView_->setFrameShape(QFrame::NoFrame);
        fixedView_->setStyleSheet("QTableView { border: none; border-right: 1px solid #8a99a8; }");
        viewport()->stackUnder(fixedView_);
        // A fixed column resized in the grid's header is resized in the overlay too, and the
        // overlay is widened to match.
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width) {
                    if (column < fixedColumns_) {
                        fixedView_->setColumnWidth(column, width);
                        placeFixedView();
                    }
                });
        // The two vertical scroll bars drive each other; setValue with an unchanged value emits
        // nothing, so the pair does not loop.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, fixedView_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(fixedView_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        // Passes the current model and selection to the new view through the fixed-view branch of
        // setModel.
        if (model() != nullptr) setModel(model());
    }
    showOnlyFixedColumns();
    fixedView_->setVisible(count > 0);
    placeFixedView();
}

void Grid::showOnlyFixedColumns() {
    if (fixedView_ == nullptr || model() == nullptr) return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        fixedView_->setColumnHidden(c, c >= fixedColumns_);
        if (c < fixedColumns_) fixedView_->setColumnWidth(c, columnWidth(c));
    }
}

int Grid::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < fixedColumns_; ++c) width += columnWidth(c);
    return width;
}

// A fixed column stands at the sum of the widths before it, whatever the scrolling; for example,
// column 2 after widths 80 and 60 is at 140.
int Grid::columnViewportX(int column) const {
    if (column < fixedColumns_) {
        int x = 0;
        for (int c = 0; c < column; ++c) x += columnWidth(c);
        return x;
    }
    return columnViewportPosition(column);
}

void Grid::placeFixedView() {
    if (fixedView_ == nullptr) return;
    // Starts at the viewport's left edge and the frame's top, and is as tall as the header plus
    // the viewport, so it covers both the header and the cells of the fixed columns.
    fixedView_->setGeometry(viewport()->x(), frameWidth(), fixedWidth(),
                            viewport()->height() + horizontalHeader()->height());
    fixedView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFixedView();
}

void Grid::updateGeometries() {
    QTableView::updateGeometries();
    placeFixedView();
}

// Keeps a fixed cell's sideways position. A scrollable cell partly hidden under the overlay is
// pulled out: with a fixed width of 140 and the cell's left at 100, hidden is 40, so the view
// scrolls 40 pixels left.
void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < fixedColumns_) {
        horizontalScrollBar()->setValue(sideways);  // a fixed cell is always in view sideways
    } else if (const int hidden = fixedWidth() - visualRect(index).left(); hidden > 0) {
        // a cell beneath the fixed columns comes out from under them
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
}

// Every column gets the grid's width divided by parts, with the remainder dropped; for example, a
// width of 905 and 4 parts gives 226. Zero or negative parts, or no model, changes nothing and
// returns 0.
int Grid::fitColumns(int parts) {
    if (parts <= 0 || model() == nullptr) return 0;
    const int width = this->width() / parts;
    for (int c = 0; c < model()->columnCount(); ++c) setColumnWidth(c, width);
    return width;
}

// Writes the open editor's text to the model and closes it without moving, so a typed but
// unconfirmed value is kept before the grid is read.
void Grid::commitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (editor == nullptr) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Grid::showFirstCells() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}
