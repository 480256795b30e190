/*
 * Fills the history window from the project's update log. The heading names the log's path, and
 * the text holds the entries, or a line saying none is recorded.
 */
#include "gui/shell/TFHistory.h"

#include <QShowEvent>

#include "core/error.h"
#include "core/firmware/update_history.h"
#include "gui/qt_messages.h"

TFHistory::TFHistory(fenwarp::Session& session, QWidget* parent)
    : TextWindow("TFHistory", "History", "LHistory", parent), session_(session) {}

void TFHistory::showEvent(QShowEvent* event) {
    // Read again before every showing, so updates made since the last one appear.
    fill();
    TextWindow::showEvent(event);
}

// A log that cannot be read is said in the window itself, where the history
// would stand.
void TFHistory::fill() {
    const std::filesystem::path& project = session_.context().project_dir;
    const std::filesystem::path log = project / fenwarp::update_log_name;
    setHeading("Updates recorded in " + fromPath(log) + ", newest first.");
    try {
        const std::vector<fenwarp::HistoryEntry> entries = fenwarp::update_history(project);
        setText(entries.empty() ? "No update recorded."
                                : qstr(fenwarp::update_history_text(entries)));
    } catch (const fenwarp::Error& e) {
        setText(qstr(e.what()));
    }
}
