#include "gui/documents/TFpdo.h"

#include <QHeaderView>
#include <cmath>

#include "core/documents/pdo/pdo_editor.h"
#include "gui/widgets/grid.h"

namespace {

// What the grid shows over each column; the cells of row 0 hold the texts the
// export writes.
const QStringList headings = {"N°", "cobid", "id_dev_orig", "en_translate", "posid", "n_tPDO"};

}  // namespace

TFpdo::TFpdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
             QWidget* parent)
    : GridTableDialog(session.table<fenwarp::PdoEditor>(), headings, session, openExcel, messages,
                      parent) {
    resize(620, 380);
}

// Every column gets the grid's width divided by the column count, rounded,
// less 5.
void TFpdo::layoutPage(Page& page) {
    Grid* grid = page.grid;
    const int columns = grid->model()->columnCount();
    const int width = static_cast<int>(std::lround(double(grid->width()) / columns)) - 5;
    if (width <= 0) return;
    grid->horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, width);
}
