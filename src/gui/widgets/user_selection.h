#pragma once

#include <functional>
#include <optional>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A list box or tree shows a record only when the user selects it. Focus
// entering an item view makes its first item current without selecting it;
// that is no selection and calls nothing here.

// Calls `handler` on each click on an item of a single-selection list box,
// also on the item already selected, and on each selection the keyboard
// makes. A mouse press is left to the click that follows it, so that one click
// is handled once.
void onUserSelection(QListWidget* list, std::function<void()> handler);

// Calls `handler` with the selected item, or nullptr, each time the selection
// of a single-selection tree changes.
void onSelectionChange(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> handler);

// The selected row of a single-selection list box; nothing when no item is
// selected, whichever item is current.
std::optional<int> selectedRow(const QListWidget* list);
