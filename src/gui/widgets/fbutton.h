#pragma once

#include <QPushButton>

// The push button of every window: flat, with a hot-track colour under the
// mouse and a darker one while pressed.
class FButton : public QPushButton {
    Q_OBJECT
  public:
    FButton(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

// Gives every push button of the window that has no
// Alt accelerator one, each letter once in the window: the first letter of
// the caption, else of one of its words, else any letter of it. Letters
// marked already, on buttons or in the menu bar, are kept and not given
// again. The caption's text stays as it reads.
void giveAccelerators(QWidget* window);
