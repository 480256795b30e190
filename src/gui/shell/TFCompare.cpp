/*
 * Asks for an image through a replaceable chooser and compares it with the project's current
 * compile under a busy cursor. The result text is shown modally in the inherited TextWindow. A
 * comparison that fails is presented as a message instead, and the window is not shown.
 */
#include "gui/shell/TFCompare.h"

#include <QApplication>
#include <QFileDialog>

#include "core/firmware/image_comparison.h"
#include "gui/qt_messages.h"

namespace {

std::optional<QString> chooseImage(QWidget* parent, const QString& title, const QString& dir,
                                   const QString& filter) {
    QString file = QFileDialog::getOpenFileName(parent, title, dir, filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

}  // namespace

TFCompare::TFCompare(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent)
    : TextWindow("TFCompare", "Compare with image", "Differences", parent),
      session_(session),
      messages_(messages),
      chooser_(chooseImage) {}

void TFCompare::chooseAndShow() {
    const std::filesystem::path project = session_.context().project_dir;
    std::optional<QString> chosen =
        chooser_(QtMessages::topWindow(), "Select an image, or a bank file of a bin folder",
                 fromPath(project), filter);
    if (!chosen) return;
    fenwarp::ImageComparison comparison;
    {
        // The compile blocks the window: the busy cursor stays however it ends.
        struct Busy {
            Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~Busy() { QApplication::restoreOverrideCursor(); }
        } busy;
        comparison = fenwarp::compare_with_project(toPath(*chosen), project);
    }
    if (!comparison.outcome.done) {
        fenwarp::present(comparison.outcome, messages_);
        return;
    }
    // The heading depends only on diff.equal(), while the text below lists the differences.
    setHeading(comparison.diff.equal()
                   ? "The image holds what the project compiles to."
                   : "What the project would change in the image: old values are the image's.");
    setText(qstr(fenwarp::comparison_text(comparison)));
    exec();
}
