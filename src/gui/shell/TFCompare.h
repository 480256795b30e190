#pragma once

#include <functional>
#include <optional>

#include "core/messages.h"
#include "core/shell/session.h"
#include "gui/shell/text_window.h"

// "Compare with image": the technician chooses a patched image or a bin
// folder, and the window shows how it differs from the project as it would
// compile now, as `fenwarp-cli diff` reports it.
class TFCompare : public TextWindow {
    Q_OBJECT
  public:
    // Asks for the image or bank file: parent, title, start folder, filter.
    using Chooser = std::function<std::optional<QString>(
        QWidget* parent, const QString& title, const QString& dir, const QString& filter)>;
    static constexpr const char* filter =
        "S-record images (*.sx *.Sx *.SX *.s19 *.S19 *.srec *.mot);;"
        "A bank file of a bin folder (bank*.bin);;All files (*)";

    TFCompare(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent = nullptr);

    // Tests put a chooser of their own in place of the file dialog.
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    // Asks for the image, compares and shows the differences; a source or
    // project that cannot be read is said in a message instead.
    void chooseAndShow();

  private:
    fenwarp::Session& session_;
    fenwarp::Messages& messages_;
    Chooser chooser_;
};
