#pragma once

#include "core/shell/session.h"
#include "gui/shell/text_window.h"

// "History": the project's update.log, newest first: for each image made the
// time, its digest, the banks, the port and whether the documents changed
// since. Read again at each showing.
class TFHistory : public TextWindow {
    Q_OBJECT
  public:
    explicit TFHistory(fenwarp::Session& session, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fill();

    fenwarp::Session& session_;
};
