/*
 * Shows messages and questions as Qt modal boxes, each parented to topWindow(). An arrow override
 * cursor is pushed before each box and popped after it, so a busy cursor set by running work does
 * not hide the pointer. show and ask use the static QMessageBox helpers, while choose builds its
 * own buttons.
 */
#include "gui/qt_messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

QWidget* QtMessages::topWindow() {
    // A modal dialog comes first, so a box opened from inside a dialog stacks over that dialog.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // The main window is the one visible top-level window that is no dialog.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window &&
            qobject_cast<QDialog*>(widget) == nullptr) {
            return widget;
        }
    }
    // This is the fallback when no plain visible window exists; it may be null, and the box then
    // has no parent.
    return QApplication::activeWindow();
}

void QtMessages::show(const std::string& text, fenwarp::MessageKind kind) {
    QWidget* owner = topWindow();
    // A box shown while work keeps the busy cursor still wants the pointer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (kind == fenwarp::MessageKind::Error) {
        QMessageBox::critical(owner, title, qstr(text));
    } else {
        QMessageBox::information(owner, title, qstr(text));
    }
    QApplication::restoreOverrideCursor();
}

std::optional<std::size_t> QtMessages::choose(const QString& question,
                                              const std::vector<QString>& choices,
                                              const QString& back) {
    // NoButton means only the buttons added below appear.
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, topWindow());
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    QPushButton* backButton = box.addButton(back, QMessageBox::RejectRole);
    box.setDefaultButton(backButton);
    box.setEscapeButton(backButton);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    // Both Escape and the back button leave clickedButton equal to backButton, which matches none
    // of these buttons, so the result is nullopt. With choices {"A","B"}, clicking B returns 1.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i]) return i;
    }
    return std::nullopt;
}

bool QtMessages::ask(const QString& question) {
    QWidget* owner = topWindow();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QMessageBox::StandardButton answer = QMessageBox::question(
        owner, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    QApplication::restoreOverrideCursor();
    return answer == QMessageBox::Yes;
}
