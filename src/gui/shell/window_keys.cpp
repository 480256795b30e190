/*
 * Gives a window button accelerators and, unless that window is the help itself or no help exists,
 * an F1 key that opens the help modally.
 */
#include "gui/shell/window_keys.h"

#include <QDialog>
#include <QShortcut>

#include "gui/widgets/fbutton.h"

void addWindowKeys(QWidget* window, QDialog* help) {
    giveAccelerators(window);
    if (help == nullptr || window == help) return;
    auto* key = new QShortcut(QKeySequence::HelpContents, window);
    key->setObjectName("HelpKey");
    QObject::connect(key, &QShortcut::activated, help, [help] { help->exec(); });
}
