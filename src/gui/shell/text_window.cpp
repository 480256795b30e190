/*
 * A read-only text viewer dialog with a wrapping, selectable heading, an unwrapped fixed-width
 * text area that takes all extra height, and Copy and Close buttons. Close is the default button,
 * so Enter closes the dialog. Subclasses fill it with setHeading and setText, and Copy puts the
 * whole text, not just the selection, on the clipboard. On each showing made by the program, the
 * dialog centres itself over its parent's window and is pulled back inside that screen.
 */
#include "gui/shell/text_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/fbutton.h"

TextWindow::TextWindow(const QString& name, const QString& caption, const QString& textName,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName("Heading");
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading_);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(textName);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* copy = new FButton("Copy", "Copy", this);
    auto* close = new FButton("Close", "Close", this);
    copy->setAutoDefault(false);
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &TextWindow::CopyClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 420);
}

void TextWindow::setHeading(const QString& heading) {
    heading_->setText(heading);
}

void TextWindow::setText(const QString& text) {
    text_->setPlainText(text);
}

QString TextWindow::text() const {
    return text_->toPlainText();
}

void TextWindow::CopyClick() {
    QApplication::clipboard()->setText(text());
}

// Over the middle of the main window, and whole on its screen.
void TextWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only showings made by the program are placed, so restoring a minimized window keeps it where
    // the user left it; without a parent there is nothing to centre over.
    if (event->spontaneous() || parentWidget() == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    if (QScreen* screen = parentWidget()->screen()) {
        const QRect area = screen->availableGeometry();
        // For an area from 0 to 1919 and a 900-wide frame whose left came out at 1500, the left
        // becomes 1919 - 900 = 1019, keeping the right edge on screen.
        frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width()));
        frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height()));
    }
    move(frame.topLeft());
}
