/*
 * Holds the stored PDO dialog's data and behaviour: each tab keeps its PDOs with their stored
 * entries, plus its edits, byte choices, list box items and copy buffer. Actions that change data
 * (a byte choice, New, Modify, Delete, Paste) take a state() snapshot first and pass it to
 * changed() with a label, and each one shown skips that call when nothing changed. Clicks on the
 * list boxes only change what is shown and selected. document_records flattens both tabs into save
 * records, tab by tab, with orphan rows after each tab's entries.
 */
#include "core/documents/sdopdo/stored_pdo_editor.h"

#include <tuple>

#include "core/documents/sdopdo/stored_pdo_order.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {

StoredPdoEditor::StoredPdoEditor() {
    // The editor starts in the saved state.
    mark_saved();
}

const TableDescription& StoredPdoEditor::table() const {
    return stored_pdo_table();
}

void StoredPdoEditor::reset_pdo_lists() {
    for (StoredPdoTab& tab : tabs_) {
        tab.pdos.clear();
        tab.orphans.clear();
        // The list boxes must not offer what the lists no longer hold.
        tab.selected_pdo.reset();
        tab.entry_items.clear();
        tab.selected_entry.reset();
    }
}

std::vector<TableRecord> StoredPdoEditor::document_records() const {
    const TableDescription& map = table();
    std::vector<TableRecord> records;
    // Tab 0 ("Can0") is written before tab 1, which groups the records by tab.
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        const StoredPdoTab& tab = tabs_[t];
        for (const EntryPlace& place : save_order(tab, t)) {
            const TClPdo& pdo = tab.pdos[place.pdo];
            const TClSdo& entry = pdo.stored[place.entry];
            TableRecord record(map.field_count());
            record[map.field_of("index")] = entry.index;
            record[map.field_of("subindex")] = entry.subindex;
            // Position and COB-ID come from the PDO the entry is listed under, not from the entry.
            // An entry moved under another PDO is therefore saved at that PDO's position and
            // records it.
            record[map.direction_field] = stored_pdo::nrpdo_text(pdo.position, t);
            record[map.field_of("poscomp")] = entry.poscomp;
            record[map.field_of("cobid")] = pdo.cobid;
            records.push_back(std::move(record));
        }
        // Rows whose PDO is gone, kept as they were read: after the tab's
        // entries, within the tab's group.
        for (const TableRecord& orphan : tab.orphans) records.push_back(orphan);
    }
    return records;
}

void StoredPdoEditor::set_edits(int t, std::string index, std::string subindex) {
    tabs_[t].index_edit = std::move(index);
    tabs_[t].subindex_edit = std::move(subindex);
}

void StoredPdoEditor::set_choices(int t, int high, int low) {
    tabs_[t].high_choice = high;
    tabs_[t].low_choice = low;
}

void StoredPdoEditor::choose_byte(int t, ByteChoice choice, int item) {
    int& chosen = choice == ByteChoice::High ? tabs_[t].high_choice : tabs_[t].low_choice;
    // Choosing the item already chosen adds no undo step.
    if (chosen == item) return;
    std::any before = state();
    chosen = item;
    changed(choice == ByteChoice::High ? "High SDO Byte" : "Low SDO Byte", std::move(before));
}

void StoredPdoEditor::pdo_click(int t, std::optional<std::size_t> pdo) {
    StoredPdoTab& tab = tabs_[t];
    // An absent or out-of-range item leaves nothing selected. The entry view is cleared either
    // way.
    tab.selected_pdo = pdo && *pdo < tab.pdos.size() ? pdo : std::nullopt;
    tab.clear_entry_view();
    if (!tab.selected_pdo) return;
    const std::size_t count = tab.pdos[*tab.selected_pdo].stored.size();
    // Labels count from 0 by position: three stored entries show Sdo0, Sdo1 and Sdo2.
    for (std::size_t n = 0; n < count; ++n) tab.entry_items.push_back("Sdo" + std::to_string(n));
}

void StoredPdoEditor::entry_click(int t, std::optional<std::size_t> entry) {
    StoredPdoTab& tab = tabs_[t];
    // entry_items is only filled by a PDO click, so a valid item indexes the selected PDO's stored
    // list.
    tab.selected_entry = entry && *entry < tab.entry_items.size() ? entry : std::nullopt;
    if (!tab.selected_entry) return;
    const TClSdo& stored = tab.pdos[*tab.selected_pdo].stored[*tab.selected_entry];
    tab.index_edit = stored.index;
    tab.subindex_edit = stored.subindex;
    // The index and subindex are set before show_poscomp, so they are already shown if the poscomp
    // fails to convert.
    tab.show_poscomp(stored.poscomp);
}

TClSdo StoredPdoEditor::typed_entry(int t) const {
    const StoredPdoTab& tab = tabs_[t];
    // A typed entry records no PDO.
    return {tab.index_edit, tab.subindex_edit, tab.poscomp(), ""};
}

bool StoredPdoEditor::refused(int t, std::optional<EntryPlace> excluded, Messages& messages) const {
    const StoredPdoTab& tab = tabs_[t];
    // The excluded place is skipped, so an entry being modified never collides with itself. Each
    // kind of duplicate shows its own message.
    switch (find_duplicate(tab, tab.index_edit, tab.subindex_edit, excluded)) {
        case Duplicate::SdoObject:
            messages.show(in_sdo_table);
            return true;
        case Duplicate::StoredEntry:
            messages.show(already_stored);
            return true;
        case Duplicate::None:
            break;
    }
    return false;
}

EntryOutcome StoredPdoEditor::new_sdo(int t, Messages& messages) {
    StoredPdoTab& tab = tabs_[t];
    if (!tab.selected_pdo) return EntryOutcome::NothingSelected;
    // The duplicate check runs before the snapshot, so a refused New adds no undo step.
    if (refused(t, std::nullopt, messages)) return EntryOutcome::Refused;
    std::any before = state();
    tab.entry_items.push_back("Sdo" + std::to_string(tab.entry_items.size()));
    // The new item becomes the selected entry.
    tab.selected_entry = tab.entry_items.size() - 1;
    tab.pdos[*tab.selected_pdo].stored.push_back(typed_entry(t));
    changed("New SDO", std::move(before));
    return EntryOutcome::Done;
}

EntryOutcome StoredPdoEditor::modify_sdo(int t, Messages& messages) {
    StoredPdoTab& tab = tabs_[t];
    if (!tab.selected_entry) return EntryOutcome::NothingSelected;
    const EntryPlace place{*tab.selected_pdo, *tab.selected_entry};
    if (refused(t, place, messages)) return EntryOutcome::Refused;
    TClSdo& entry = tab.pdos[place.pdo].stored[place.entry];
    TClSdo typed = typed_entry(t);
    // The PDO it is recorded for stays: only OK decides where it belongs.
    typed.recorded = entry.recorded;
    // An entry left unchanged reports Done without an undo step.
    if (typed == entry) return EntryOutcome::Done;
    std::any before = state();
    entry = std::move(typed);
    changed("Modify SDO", std::move(before));
    return EntryOutcome::Done;
}

EntryOutcome StoredPdoEditor::delete_sdo(int t) {
    StoredPdoTab& tab = tabs_[t];
    if (!tab.selected_entry) return EntryOutcome::NothingSelected;
    std::any before = state();
    const auto at = static_cast<std::ptrdiff_t>(*tab.selected_entry);
    std::vector<TClSdo>& stored = tab.pdos[*tab.selected_pdo].stored;
    // The stored list and the list box items are erased at the same index, so they stay aligned.
    stored.erase(stored.begin() + at);
    // The other items keep their labels until the PDO is clicked again.
    tab.entry_items.erase(tab.entry_items.begin() + at);
    tab.selected_entry.reset();
    changed("Delete SDO", std::move(before));
    return EntryOutcome::Done;
}

void StoredPdoEditor::copy_sdo(int t) {
    // Copies what the edits and choices show, not the selected entry itself.
    tabs_[t].copy_buffer = typed_entry(t);
}

void StoredPdoEditor::paste_sdo(int t) {
    StoredPdoTab& tab = tabs_[t];
    std::any before = state();
    // Compares the edits and both byte choices before and after, so a paste that changes nothing
    // adds no undo step. With an empty buffer, paste clears the two edits.
    const auto shown = [&] {
        return std::tuple(tab.index_edit, tab.subindex_edit, tab.high_choice, tab.low_choice);
    };
    const auto was = shown();
    if (!tab.copy_buffer) {
        tab.index_edit.clear();
        tab.subindex_edit.clear();
    } else {
        tab.index_edit = tab.copy_buffer->index;
        tab.subindex_edit = tab.copy_buffer->subindex;
        tab.show_poscomp(tab.copy_buffer->poscomp);
    }
    if (shown() != was) changed("Paste SDO", std::move(before));
}

}  // namespace fenwarp
