#pragma once

#include "core/check/findings_list.h"

class QDialog;

// A dialog that opens at the record of a finding of the project's check: each
// table dialog, and the communication dialog.
class FindingView {
  public:
    virtual ~FindingView() = default;

    virtual QDialog* dialog() = 0;
    // Whether the finding lies in the document this dialog shows.
    virtual bool shows(const fenwarp::FindingTarget& target) const = 0;
    // Brings the finding's page, record and field into view and selects the
    // record as a click on it would. Runs once the dialog is shown and has
    // loaded its document; a place the dialog does not hold selects nothing.
    virtual void locate(const fenwarp::FindingTarget& target) = 0;
};
