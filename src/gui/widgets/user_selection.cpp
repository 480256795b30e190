/*
 * Connects list and tree selection signals to handlers: a list click always calls its handler, but
 * a list selection change calls it only when no mouse button is held and a row is selected.
 */
#include "gui/widgets/user_selection.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

void onUserSelection(QListWidget* list, std::function<void()> handler) {
    QObject::connect(list, &QListWidget::itemClicked, list, [handler] { handler(); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list, handler] {
        // A held button means a press made the change, and the itemClicked that follows calls the
        // handler, so one click runs it once.
        if (QApplication::mouseButtons() == Qt::NoButton && selectedRow(list)) handler();
    });
}

void onSelectionChange(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> handler) {
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree, handler] {
        const QList<QTreeWidgetItem*> selected = tree->selectedItems();
        handler(selected.isEmpty() ? nullptr : selected.front());
    });
}

std::optional<int> selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return list->row(selected.front());
}
