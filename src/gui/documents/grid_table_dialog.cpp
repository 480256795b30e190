#include "gui/documents/grid_table_dialog.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/documents/text_grid_model.h"
#include "gui/widgets/grid.h"

GridTableDialog::GridTableDialog(fenwarp::GridTableEditor& editor, const QStringList& headings,
                                 fenwarp::Session& session, OpenExcel& openExcel,
                                 fenwarp::Messages& messages, QWidget* parent)
    : TableDialog(editor, session, openExcel, messages, Buttons::ExportsFirst, parent) {
    for (int direction = 0; direction < 2; ++direction) {
        auto* sheet = new QWidget(this);
        Page& p = pages_[direction];
        p.layout = new QVBoxLayout(sheet);
        p.grid = new Grid(table().page_views.at(static_cast<std::size_t>(direction)), sheet);
        p.model = new TextGridModel(editor.page(direction), headings, 1, p.grid);
        p.grid->setModel(p.model);
        // A page that was hidden while the dialog resized lays itself out
        // when shown.
        p.grid->installEventFilter(this);
        p.layout->addWidget(p.grid, 1);
        addPage(sheet);
    }
    notebook()->setCurrentIndex(1);  // kept from then on between showings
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

void GridTableDialog::takeEdits() {
    for (Page& p : pages_) p.grid->commitEdit();
}

void GridTableDialog::showEditor() {
    for (Page& p : pages_) {
        p.model->reload();
        p.grid->showFirstCells();
    }
}

void GridTableDialog::locateRecord(int page, const fenwarp::FindingTarget& target) {
    Grid* grid = pages_[page].grid;
    const int row = target.position ? static_cast<int>(*target.position) : -1;
    if (row < 0 || row >= grid->model()->rowCount()) return;
    const auto& fields = table().attributes;
    const auto field = std::find(fields.begin(), fields.end(), target.field);
    const int column = field == fields.end() ? 1 : static_cast<int>(field - fields.begin()) + 1;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    grid->setFocus();
}
