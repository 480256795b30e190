/*
 * Edits the EMCY table as two pages, one per source network. Each page holds a list of entries,
 * the ID texts the list box shows for them, the selection and the input fields. Every edit takes a
 * copy of both pages with state() before it changes them and hands it to record, which passes it
 * to changed only if the pages differ. Loading and import split the packed bypass field into
 * direction, enable and alias selection, then append each entry to its direction's page. Saving
 * rebuilds that field and orders each page by its converted ID texts. Input edits left without
 * Modify count as pending, and OK asks about them.
 */
#include "core/documents/emcy/emcy_editor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/documents/csv_export.h"
#include "core/documents/document_messages.h"
#include "core/documents/emcy/emcy_order.h"
#include "core/documents/emcy/list_find.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

const char* page_caption(int direction) {
    return direction == 0 ? "From CAN 0" : "From CAN 1";
}

TableRecord record_of(const TClEmcy& entry, int direction) {
    // The bypass set text, which carries the direction, is appended after the entry's own fields.
    TableRecord record(entry.fields.begin(), entry.fields.end());
    record.push_back(emcy::bypass_set_text(entry, direction));
    return record;
}

// The keys a save orders a page by: its list box texts, converted.
std::vector<std::int32_t> page_keys(const EmcyPage& page, int direction) {
    std::vector<std::int32_t> keys;
    keys.reserve(page.items.size());
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        std::optional<std::int32_t> key = to_int(page.items[i]);
        // Any list text that does not convert stops the whole save with a Failure naming the
        // 1-based entry and its page.
        if (!key) {
            throw Failure(Place{.document = emcy_table().document, .field = "id_dev"},
                          "entry " + std::to_string(i + 1) + " in the \"" +
                              page_caption(direction) + "\" list: \"" + page.items[i] +
                              "\" is not a valid integer value; not saved");
        }
        keys.push_back(*key);
    }
    return keys;
}

}  // namespace

EmcyEditor::EmcyEditor() {
    // The freshly built, empty editor counts as the saved state.
    mark_saved();
}

const TableDescription& EmcyEditor::table() const {
    return emcy_table();
}

void EmcyEditor::reset() {
    for (EmcyPage& p : pages_) p.clear();
}

void EmcyEditor::show_entry(int direction, std::size_t position) {
    page(direction).show(position);
}

void EmcyEditor::show_first_items() {
    for (EmcyPage& p : pages_) {
        // A page with no entries keeps its selection and inputs as they are.
        if (!p.list.empty()) p.show(0);
    }
}

bool EmcyEditor::id_allowed(const EmcyPage& p, const std::string& id,
                            const std::string* current) const {
    // An unchanged ID is allowed even though it is in the list. This holds even when both texts
    // are empty.
    if (current != nullptr && id == *current) return true;
    // Otherwise an empty ID is refused.
    if (id.empty()) return false;
    // Compared as texts: "10" and "0xA" are different IDs here.
    return std::find(p.items.begin(), p.items.end(), id) == p.items.end();
}

void EmcyEditor::record(const char* label, std::any before) {
    // The snapshot must hold a std::array<EmcyPage, 2>; any other type makes any_cast throw
    // std::bad_any_cast.
    if (std::any_cast<const std::array<EmcyPage, 2>&>(before) != pages_) {
        changed(label, std::move(before));
    }
}

EntryEdit EmcyEditor::new_entry(int direction, Messages& messages) {
    EmcyPage& p = page(direction);
    const std::string id = p.inputs[0];
    if (!id_allowed(p, id, nullptr)) {
        messages.show(index_not_valid);
        return EntryEdit::Refused;
    }
    // The snapshot is taken after the ID check, so a refused entry records nothing.
    std::any before = state();
    p.append(p.entry_from_inputs(), id);
    p.selected = p.items.size() - 1;
    record("New entry", std::move(before));
    return EntryEdit::Stored;
}

EntryEdit EmcyEditor::store_selected(int direction) {
    EmcyPage& p = page(direction);
    // This takes no messages: modify_entry and apply_ok_answers decide what to show or report when
    // it refuses.
    if (!p.selected) return EntryEdit::NothingSelected;
    const std::size_t at = *p.selected;
    const std::string id = p.inputs[0];
    // The selected entry's own ID is passed as current, so other fields can be modified while the
    // ID stays.
    if (!id_allowed(p, id, &p.items[at])) return EntryEdit::Refused;
    p.list[at] = p.entry_from_inputs();
    p.items[at] = id;
    return EntryEdit::Stored;
}

EntryEdit EmcyEditor::modify_entry(int direction, Messages& messages) {
    // The snapshot is taken before store_selected, because that method writes the page directly
    // and records nothing itself.
    std::any before = state();
    const EntryEdit done = store_selected(direction);
    if (done == EntryEdit::Refused) messages.show(index_not_valid);
    // A Modify that changes nothing is no step to undo.
    if (done == EntryEdit::Stored) record("Modify entry", std::move(before));
    return done;
}

bool EmcyEditor::delete_entry(int direction) {
    EmcyPage& p = page(direction);
    if (!p.selected) return false;
    std::any before = state();
    const auto at = static_cast<std::ptrdiff_t>(*p.selected);
    p.list.erase(p.list.begin() + at);
    p.items.erase(p.items.begin() + at);
    // The selection is cleared rather than moved to a neighbour.
    p.selected.reset();
    record("Delete entry", std::move(before));
    return true;
}

namespace {

std::string joined(const std::vector<std::string>& texts) {
    std::string line;
    // For example, {"A","B","C"} gives "A, B, C", and an empty list gives an empty text.
    for (const std::string& text : texts) line += (line.empty() ? "" : ", ") + text;
    return line;
}

}  // namespace

// "From CAN 0", entry 2 (ID 7): Mask_Manu1, Enabled_Translate changed without Modify.
std::string EmcyEditor::pending_question(int direction) const {
    const EmcyPage& p = page(direction);
    // Without a selection there is no question, so an empty text is returned.
    if (!p.selected) return {};
    // The entry number is 1-based, built from the 0-based selection.
    return std::string("\"") + page_caption(direction) + "\", entry " +
           std::to_string(*p.selected + 1) + " (ID " + p.items.at(*p.selected) +
           "): " + joined(pending_fields(direction)) + " changed without Modify.";
}

void EmcyEditor::discard_pending(int direction) {
    EmcyPage& p = page(direction);
    // Reloads the inputs from the selected entry, dropping what was typed. A selection past the
    // end of the list is left alone.
    if (p.selected && *p.selected < p.list.size()) p.show(*p.selected);
}

bool EmcyEditor::modified() const {
    // Unapplied input edits count as a modification even when the saved state is unchanged.
    return TableEditor::modified() || pending(0) || pending(1);
}

void EmcyEditor::revert() {
    for (int direction = 0; direction < 2; ++direction) discard_pending(direction);
    TableEditor::revert();
}

void EmcyEditor::restore(const std::any& state) {
    // Both pages are replaced, selections included, and then the inputs are reloaded so they match
    // the restored entries.
    pages_ = std::any_cast<const std::array<EmcyPage, 2>&>(state);
    for (int direction = 0; direction < 2; ++direction) discard_pending(direction);
}

std::vector<OkQuestion> EmcyEditor::ok_questions(const std::filesystem::path& file) const {
    // The base class questions come first. The pending question is added only when
    // apply_pending_question builds one, and an empty text stands for a page with nothing pending.
    std::vector<OkQuestion> questions = TableEditor::ok_questions(file);
    std::vector<std::string> pages;
    for (int direction = 0; direction < 2; ++direction) {
        pages.push_back(pending(direction) ? pending_question(direction) : std::string());
    }
    if (std::optional<OkQuestion> question = apply_pending_question(pages)) {
        questions.push_back(std::move(*question));
    }
    return questions;
}

Outcome EmcyEditor::apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers) {
    Outcome outcome = TableEditor::apply_ok_answers(file, answers);
    // If the base class part fails, pending edits are left as typed.
    if (!outcome.done) return outcome;
    const auto answer = answers.find(pending_key);
    // No answer for the pending key means that question was not asked.
    if (answer == answers.end()) return outcome;
    // Any answer other than 0 discards the typed edits on both pages, while 0 applies them.
    if (answer->second != 0) {
        for (int direction = 0; direction < 2; ++direction) discard_pending(direction);
        return outcome;
    }
    // Both pages are applied, or neither: a refused ID keeps everything as
    // it was, and the save is not made.
    std::any before = state();
    // store_selected writes page 0 before page 1 is tried, so when page 1 is refused, restoring
    // the snapshot also undoes page 0.
    for (int direction = 0; direction < 2; ++direction) {
        if (pending(direction) && store_selected(direction) == EntryEdit::Refused) {
            const std::string id = page(direction).inputs[0];
            pages_ = std::any_cast<const std::array<EmcyPage, 2>&>(before);
            return Outcome::failure(Place{.document = table().document, .field = "id_dev"},
                                    std::string(index_not_valid) + ": \"" +
                                        page_caption(direction) + "\", ID \"" + id +
                                        "\" is empty or already in the list; nothing saved");
        }
    }
    // One step covers both pages, and record drops it if nothing changed.
    record("Apply pending edits", std::move(before));
    return outcome;
}

std::optional<RecordPlace> EmcyEditor::find(const std::string& text,
                                            const std::optional<RecordPlace>& after) const {
    // Places run through page 0 and then page 1, each in list order, and find_next searches them
    // in that order.
    std::vector<RecordPlace> places;
    for (int direction = 0; direction < 2; ++direction) {
        for (std::size_t i = 0; i < page(direction).items.size(); ++i) {
            places.push_back({direction, i, std::nullopt, {}});
        }
    }
    const std::vector<std::size_t> fields = table().find_positions();
    // The ID as the list shows it; the other fields as the entry holds them.
    auto field_text = [&](const RecordPlace& place, std::size_t f) -> const std::string& {
        const EmcyPage& p = page(place.page);
        // Field 0 comes from the list box texts, so the search sees the ID as shown. Other fields
        // come from the entry, and .at throws for a field past its end.
        return f == 0 ? p.items[place.position] : p.list[place.position].fields.at(f);
    };
    std::optional<RecordPlace> found = find_next(places, after, [&](const RecordPlace& place) {
        for (std::size_t f : fields) {
            if (contains_text(field_text(place, f), text)) return true;
        }
        return false;
    });
    if (!found) return found;
    // The matching fields are scanned again on the found place to name the first one, in
    // find_positions order.
    for (std::size_t f : fields) {
        if (contains_text(field_text(*found, f), text)) {
            found->field = table().attributes[f];
            break;
        }
    }
    return found;
}

LoadResult EmcyEditor::load(const std::filesystem::path& file) {
    // The pages are cleared first, so nothing from an earlier load or edit survives.
    reset();
    const std::size_t bypass_field = table().direction_field;
    LoadResult result;
    auto take = [&](std::size_t number, TableRecord&& record) {
        // The bypass set is the only field that must convert here. A bad one throws with the
        // record number and its text.
        std::optional<std::int32_t> bypass_set = to_int(record[bypass_field]);
        if (!bypass_set) {
            throw Failure(reading::not_a_number(
                table().document, number, table().attributes[bypass_field], record[bypass_field]));
        }
        const emcy::Bypass bypass = emcy::unpack_bypass_set(*bypass_set);
        TClEmcy entry;
        for (std::size_t f = 0; f < entry.fields.size(); ++f) {
            // Empty fields are stored as "0", so a blank value reads back as zero.
            entry.fields[f] = record[f].empty() ? "0" : std::move(record[f]);
        }
        entry.enable = bypass.enable;
        entry.alias_sel = bypass.alias_sel;
        // The list box shows the ID text as read, not a converted number.
        std::string item = entry.id_dev();
        page(bypass.direction).append(std::move(entry), std::move(item));
        ++result.records;
    };
    result.outcome = read_records(table(), file, take, document_messages::not_found,
                                  document_messages::read_error);
    // A reading fault selects nothing.
    if (result.outcome.done) show_first_items();
    // The editor is marked saved even after a read fault, so whatever was taken counts as the
    // saved state.
    mark_saved();
    return result;
}

std::vector<TableRecord> EmcyEditor::document_records() const {
    std::vector<TableRecord> records;
    for (int direction = 0; direction < 2; ++direction) {
        const EmcyPage& p = page(direction);
        // page_keys throws on any ID text that does not convert, which stops the whole save.
        const std::vector<std::int32_t> keys = page_keys(p, direction);
        // Records are written in save_order's order; the page list itself is not reordered.
        for (std::size_t at : emcy::save_order(keys)) {
            records.push_back(record_of(p.list[at], direction));
        }
    }
    return records;
}

CsvText EmcyEditor::csv_lines() const {
    // CSV export keeps each page's list order and, unlike a save, converts no IDs.
    CsvText csv;
    for (int direction = 0; direction < 2; ++direction) {
        for (const TClEmcy& entry : page(direction).list) {
            csv.add_line(record_of(entry, direction));
        }
    }
    return csv;
}

ImportResult EmcyEditor::import_workbook(const std::filesystem::path& workbook,
                                         WorkbookAccess& access) {
    // The snapshot is taken before reset, so an import that takes nothing can restore the pages.
    std::any before = state();
    reset();
    const std::size_t bypass_field = table().direction_field;
    auto read = [&](const WorkbookQuery& sheet) -> StopReason {
        TClEmcy entry;
        // Unlike load, empty fields are kept empty rather than made "0".
        for (std::size_t f = 0; f < entry.fields.size(); ++f) entry.fields[f] = sheet.field_text(f);
        const std::string bypass_text = sheet.field_text(bypass_field);
        std::optional<std::int32_t> bypass_set = to_int(bypass_text);
        // A bypass text that does not convert stops the import with this reason instead of
        // throwing.
        if (!bypass_set) return not_a_number(table().attributes[bypass_field], bypass_text);
        const emcy::Bypass bypass = emcy::unpack_bypass_set(*bypass_set);
        entry.enable = bypass.enable;
        entry.alias_sel = bypass.alias_sel;
        std::string item = entry.id_dev();
        page(bypass.direction).append(std::move(entry), std::move(item));
        return std::nullopt;
    };
    ImportResult result = import_table(access, workbook, table(), read);
    // When nothing is taken, the pages are restored and no undo step is recorded.
    if (result.records_taken == 0) {
        restore(before);
        return result;
    }
    // Entries are selected only after a completed import. A stopped import still keeps what it
    // took, as one undoable step.
    if (result.status == ImportStatus::Completed) show_first_items();
    changed("Import", std::move(before));
    return result;
}

}  // namespace fenwarp
