/*
 * A fixed 640 by 480 modal help dialog whose read-only text box is refilled on every showing. The
 * dialog centres itself on the screen's free area, loads the help through the session and reports
 * the outcome through the messages. It then shows the content as HTML or as plain text, by the
 * viewer's kind.
 */
#include "gui/shell/TFHelp.h"

#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/qt_messages.h"

TFHelp::TFHelp(fenwarp::Session& session, fenwarp::Messages& messages, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages) {
    setObjectName("TFHelp");
    setWindowTitle("Help");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    richEdit1_ = new QTextEdit(this);
    richEdit1_->setObjectName("RichEdit1");
    richEdit1_->setReadOnly(true);
    richEdit1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(richEdit1_);
    setFixedSize(640, 480);
}

void TFHelp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFHelp::FormShow() {
    // Cleared first, so a failed load leaves the box empty instead of showing the text of an
    // earlier showing.
    richEdit1_->clear();
    const fenwarp::Outcome loaded = session_.help.load(session_.context());
    fenwarp::present(loaded, messages_);
    if (!loaded.done) return;
    const QString content = qstr(session_.help.content());
    if (session_.help.kind() == fenwarp::HelpViewer::Kind::Rich)
        richEdit1_->setHtml(content);
    else
        richEdit1_->setPlainText(content);
}
