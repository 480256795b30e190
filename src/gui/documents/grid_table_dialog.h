#pragma once

#include <QStringList>

#include "core/documents/table/grid_table_editor.h"
#include "gui/documents/table_dialog.h"
#include "gui/widgets/grid.h"

class QVBoxLayout;
class TextGridModel;

// The dialog of a grid table: on each page a grid, named after the table's
// page view, over the editor's grid of that direction, the row numbers in a
// read-only first column. A dialog says how wide its columns are. The grid's
// commands (clear, copy, paste, rows) go to the editor, each one undo step,
// and the grid then shows the result where it was.
class GridTableDialog : public TableDialog {
    Q_OBJECT
  public:
    // After an undo, a redo or a command: the grids show what the editor
    // holds and keep their place, selection and current cell.
    void refreshEditor() override;

  protected:
    // `headings`: what the grid shows over each column, the row numbers'
    // column first.
    GridTableDialog(fenwarp::GridTableEditor& editor, const QStringList& headings,
                    fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
                    QWidget* parent);

    // One notebook page: its grid and model, and the layout they stand in.
    struct Page {
        QVBoxLayout* layout = nullptr;
        Grid* grid = nullptr;
        TextGridModel* model = nullptr;
    };
    Page& page(int direction) { return pages_[direction]; }

    // Sizes a page's columns to its grid's width, and what follows them.
    virtual void layoutPage(Page& page) = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void takeEdits() override;
    // Each load or import shows the first rows and columns of both grids.
    void showEditor() override;
    // The grid row, in the field's column (the first field's without one).
    void locateRecord(int page, const fenwarp::FindingTarget& target) override;

  private:
    void runCommand(int direction, Grid::Command command);
    void copy(int direction, const Grid::Block& block);
    bool paste(int direction, const Grid::Block& block);
    fenwarp::GridTableEditor& gridEditor() { return gridEditor_; }

    fenwarp::GridTableEditor& gridEditor_;
    Page pages_[2];
};
