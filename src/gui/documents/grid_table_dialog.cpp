/*
 * A shared base for dialogs that show a grid table editor as two direction pages of Grids. Each
 * page's TextGridModel reads and writes the editor, and a cell edit reports through edited().
 * Block commands from a grid go through runCommand, which commits the open cell edit, calls the
 * editor, refreshes the model and selects the affected block again. Subclasses size columns in
 * layoutPage, which runs on each dialog resize and on each grid's own resize. showEditor reloads
 * both models, while refreshEditor only refreshes them.
 */
#include "gui/documents/grid_table_dialog.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/documents/table/tsv_text.h"
#include "gui/documents/text_grid_model.h"
#include "gui/qt_messages.h"
#include "gui/widgets/grid.h"

GridTableDialog::GridTableDialog(fenwarp::GridTableEditor& editor, const QStringList& headings,
                                 fenwarp::Session& session, OpenExcel& openExcel,
                                 fenwarp::Messages& messages, QWidget* parent)
    : TableDialog(editor, session, openExcel, messages, Buttons::ExportsFirst, parent),
      gridEditor_(editor) {
    for (int direction = 0; direction < 2; ++direction) {
        auto* sheet = new QWidget(this);
        Page& p = pages_[direction];
        p.layout = new QVBoxLayout(sheet);
        p.grid = new Grid(table().page_views.at(static_cast<std::size_t>(direction)), sheet);
        p.model = new TextGridModel(editor, direction, headings, 1, p.grid);
        p.grid->setModel(p.model);
        connect(p.model, &TextGridModel::cellEdited, this, [this] { edited(); });
        connect(p.grid, &Grid::commandTriggered, this,
                [this, direction](Grid::Command command) { runCommand(direction, command); });
        // A page that was hidden while the dialog resized lays itself out
        // when shown.
        p.grid->installEventFilter(this);
        p.layout->addWidget(p.grid, 1);
        addPage(sheet);
    }
    // Page 1 is the page shown on the first opening.
    notebook()->setCurrentIndex(1);  // kept from then on between showings
    // Tab goes from the page's grid on to the buttons under it, as they stand.
    QWidget* previous = pages_[0].grid;
    setTabOrder(previous, pages_[1].grid);
    previous = pages_[1].grid;
    // The dialog's own buttons follow the grids in the order findChildren returns them.
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void GridTableDialog::resizeEvent(QResizeEvent* event) {
    TableDialog::resizeEvent(event);
    for (Page& p : pages_) layoutPage(p);
}

bool GridTableDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (Page& p : pages_) {
            if (watched == p.grid) layoutPage(p);
        }
    }
    return TableDialog::eventFilter(watched, event);
}

// Commits any cell being typed in either grid into the editor through its model.
void GridTableDialog::takeEdits() {
    for (Page& p : pages_) p.grid->commitEdit();
}

void GridTableDialog::showEditor() {
    for (Page& p : pages_) {
        p.model->reload();
        p.grid->showFirstCells();
    }
}

void GridTableDialog::refreshEditor() {
    for (Page& p : pages_) p.model->refresh();
}

// Does nothing without a selection. Column 0 holds row numbers, so a block is moved to start at
// column 1; for example a selection of column 0 alone becomes column 1 alone. An unchanged result
// returns without refresh or edit report.
void GridTableDialog::runCommand(int direction, Grid::Command command) {
    Grid* grid = pages_[direction].grid;
    grid->commitEdit();
    const std::optional<Grid::Block> selected = grid->selectedBlock();
    if (!selected) return;
    Grid::Block block = *selected;
    // The row numbers' column is never written: a block from it starts at
    // the first field.
    block.left = std::max(block.left, 1);
    block.right = std::max(block.right, block.left);
    const auto top = static_cast<std::size_t>(block.top);
    const auto rows = static_cast<std::size_t>(block.rows());
    fenwarp::GridTableEditor& editor = gridEditor();
    bool changed = false;
    switch (command) {
        case Grid::Command::Copy:
            copy(direction, block);
            return;
        case Grid::Command::Paste: {
            // The clipboard is parsed again to size the new selection, clipped to the grid. For
            // example, top 8, three lines and 10 rows give bottom min(11, 10) - 1 = 9.
            changed = paste(direction, block);
            // The pasted cells are selected, as far as they fit.
            const fenwarp::CellBlock cells =
                fenwarp::parse_tsv(sstr(QGuiApplication::clipboard()->text()));
            std::size_t width = 0;
            for (const auto& line : cells) width = std::max(width, line.size());
            block.bottom =
                std::min(block.top + static_cast<int>(cells.size()), grid->model()->rowCount()) - 1;
            block.right =
                std::min(block.left + static_cast<int>(width), grid->model()->columnCount()) - 1;
            block.bottom = std::max(block.bottom, block.top);
            block.right = std::max(block.right, block.left);
            break;
        }
        case Grid::Command::Clear:
            changed = editor.clear_cells(direction, {top, static_cast<std::size_t>(block.bottom),
                                                     static_cast<std::size_t>(block.left),
                                                     static_cast<std::size_t>(block.right)});
            break;
        case Grid::Command::InsertRow:
            // The message names the last row, for example N° 9 when the model has 10 rows.
            if (!editor.can_insert_row(direction)) {
                const int last = grid->model()->rowCount() - 1;
                messages().show("No room for a new row: the page's last row, N\u00b0 " +
                                std::to_string(last) +
                                ", holds a record that would fall off the page. Delete a row "
                                "first.");
                return;
            }
            changed = editor.insert_row(direction, top);
            block.bottom = block.top;
            break;
        case Grid::Command::DeleteRows:
            changed = editor.delete_rows(direction, top, rows);
            block.bottom = block.top;
            break;
        case Grid::Command::MoveUp:
        case Grid::Command::MoveDown: {
            const bool up = command == Grid::Command::MoveUp;
            // The selection moves one row only when the editor moved the rows.
            changed = editor.move_rows(direction, top, rows, up);
            // The selection goes with the rows.
            if (changed) {
                block.top += up ? -1 : 1;
                block.bottom += up ? -1 : 1;
            }
            break;
        }
    }
    if (!changed) return;
    pages_[direction].model->refresh();
    grid->selectBlock(block);
    edited();
}

// The block goes to the editor as top, bottom, left, right, and the editor's text for it replaces
// the clipboard's text.
void GridTableDialog::copy(int direction, const Grid::Block& block) {
    const std::string text = gridEditor().copy_cells(
        direction, {static_cast<std::size_t>(block.top), static_cast<std::size_t>(block.bottom),
                    static_cast<std::size_t>(block.left), static_cast<std::size_t>(block.right)});
    QGuiApplication::clipboard()->setText(qstr(text));
}

// A block larger than the page from here is pasted only when the user agrees
// to drop what does not fit.
bool GridTableDialog::paste(int direction, const Grid::Block& block) {
    const std::string text = sstr(QGuiApplication::clipboard()->text());
    // An empty clipboard pastes nothing and reports no change.
    if (text.empty()) return false;
    const auto row = static_cast<std::size_t>(block.top);
    const auto column = static_cast<std::size_t>(block.left);
    fenwarp::GridTableEditor& editor = gridEditor();
    const fenwarp::PasteSpill spill = editor.paste_spill(direction, row, column, text);
    bool drop = false;
    if (spill.any()) {
        const fenwarp::CellBlock cells = fenwarp::parse_tsv(text);
        std::size_t width = 0;
        for (const auto& line : cells) width = std::max(width, line.size());
        // choose gives nothing for "Do not paste", and then nothing is pasted.
        const auto answer =
            QtMessages::choose(qstr(fenwarp::paste_spill_question(spill, cells.size(), width)),
                               {"Paste what fits"}, "Do not paste");
        if (!answer) return false;
        drop = true;
    }
    // drop tells the editor that cells beyond the page may be left out.
    return editor.paste(direction, row, column, text, drop);
}

// Selects the finding's cell on the given page without switching to it. The column is the field's
// attribute index plus 1, past the row numbers: attributes[2] gives column 3, and an unknown field
// gives column 1. A row outside the model is ignored.
void GridTableDialog::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Grid* grid = pages_[page].grid;
    const int row = target.position ? static_cast<int>(*target.position) : -1;
    if (row < 0 || row >= grid->model()->rowCount()) return;
    const auto& fields = table().attributes;
    const auto field = std::find(fields.begin(), fields.end(), target.field);
    const int column = field == fields.end() ? 1 : static_cast<int>(field - fields.begin()) + 1;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // The cast calls QAbstractItemView's scrollTo rather than any version Grid declares under that
    // name.
    static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    grid->setFocus();
}
