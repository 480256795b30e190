#pragma once

#include "gui/documents/grid_table_dialog.h"

// "Define Translate PDO": one page per direction, each a grid of ten rows over
// the PDO editor's table.
class TFpdo : public GridTableDialog {
    Q_OBJECT
  public:
    TFpdo(fenwarp::Session& session, OpenExcel& openExcel, fenwarp::Messages& messages,
          QWidget* parent = nullptr);

  protected:
    void layoutPage(Page& page) override;
};
