#include "gui/documents/TFsdo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/documents/sdo/sdo_editor.h"
#include "gui/widgets/bordered_panel.h"
#include "gui/widgets/column_bands.h"
#include "gui/widgets/grid.h"

namespace {

// The caption bars of each page: over the virtual object, over the real one.
const char* const barTexts[2][2] = {
    {"Define virtual index SDO in CAN 0", "Input index address SDO in CAN 1"},
    {"Define virtual index SDO in CAN 1", "Input index address SDO in CAN 0"},
};

// What the grid shows over each column; the cells of row 0 hold the texts the
// export writes.
const QStringList headings = {"N°",    "RW",       "Index", "SubIndex", "devID",
                              "Index", "SubIndex", "nbyte", "mnemonico"};

// Every column gets a tenth of the grid's width; the left bar spans four
// columns, the right one the rest.
constexpr int columnParts = 10;
constexpr int leftBarColumns = 4;

BorderedPanel* captionBar(const QString& name, const char* text, QWidget* parent) {
    auto* bar = new BorderedPanel(name, parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = new QLabel(text, bar);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return bar;
}

}  // namespace

TFsdo::TFsdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
             QWidget* parent)
    : GridTableDialog(session.table<fenwarp::SdoEditor>(), headings, session, openExcel, messages,
                      parent) {
    resize(860, 560);
    for (int direction = 0; direction < 2; ++direction) {
        Page& p = page(direction);
        QWidget* sheet = p.grid->parentWidget();
        p.layout->setSpacing(0);
        p.grid->setFixedColumns(1);  // the row numbers stay while the fields scroll
        auto* bars = new ColumnBands(p.grid, sheet);
        bars->addBand(
            captionBar(QString("Panel%1").arg(2 * direction + 1), barTexts[direction][0], sheet), 0,
            leftBarColumns - 1);
        bars->addBand(
            captionBar(QString("Panel%1").arg(2 * direction + 2), barTexts[direction][1], sheet),
            leftBarColumns, static_cast<int>(headings.size()) - 1);
        p.layout->insertWidget(0, bars);
        bars_[direction] = bars;
    }
}

void TFsdo::layoutPage(Page& page) {
    page.grid->fitColumns(columnParts);
    for (ColumnBands* bars : bars_) {
        if (bars != nullptr && bars->parentWidget() == page.grid->parentWidget())
            bars->placeBands();
    }
}
