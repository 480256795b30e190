#pragma once

#include "gui/documents/grid_table_dialog.h"

class ColumnBands;

// "Set SDO Access": one page per direction, each a grid over the SDO editor's
// table with caption bars over its two groups of columns.
class TFsdo : public GridTableDialog {
    Q_OBJECT
  public:
    TFsdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
          QWidget* parent = nullptr);

  protected:
    void layoutPage(Page& page) override;

  private:
    ColumnBands* bars_[2] = {};
};
