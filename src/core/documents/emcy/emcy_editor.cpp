#include "core/documents/emcy/emcy_editor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/documents/csv_export.h"
#include "core/documents/document_messages.h"
#include "core/documents/emcy/emcy_order.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

const char* page_caption(int direction) {
    return direction == 0 ? "From CAN 0" : "From CAN 1";
}

TableRecord record_of(const TClEmcy& entry, int direction) {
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
        if (!p.list.empty()) p.show(0);
    }
}

bool EmcyEditor::id_allowed(const EmcyPage& p, const std::string& id,
                            const std::string* current) const {
    if (current != nullptr && id == *current) return true;
    if (id.empty()) return false;
    // Compared as texts: "10" and "0xA" are different IDs here.
    return std::find(p.items.begin(), p.items.end(), id) == p.items.end();
}

EntryEdit EmcyEditor::new_entry(int direction, Messages& messages) {
    EmcyPage& p = page(direction);
    const std::string id = p.inputs[0];
    if (!id_allowed(p, id, nullptr)) {
        messages.show(index_not_valid);
        return EntryEdit::Refused;
    }
    p.append(p.entry_from_inputs(), id);
    p.selected = p.items.size() - 1;
    return EntryEdit::Stored;
}

EntryEdit EmcyEditor::modify_entry(int direction, Messages& messages) {
    EmcyPage& p = page(direction);
    if (!p.selected) return EntryEdit::NothingSelected;
    const std::size_t at = *p.selected;
    const std::string id = p.inputs[0];
    if (!id_allowed(p, id, &p.items[at])) {
        messages.show(index_not_valid);
        return EntryEdit::Refused;
    }
    p.list[at] = p.entry_from_inputs();
    p.items[at] = id;
    return EntryEdit::Stored;
}

bool EmcyEditor::delete_entry(int direction) {
    EmcyPage& p = page(direction);
    if (!p.selected) return false;
    const auto at = static_cast<std::ptrdiff_t>(*p.selected);
    p.list.erase(p.list.begin() + at);
    p.items.erase(p.items.begin() + at);
    p.selected.reset();
    return true;
}

LoadResult EmcyEditor::load(const std::filesystem::path& file) {
    reset();
    const std::size_t bypass_field = table().direction_field;
    LoadResult result;
    auto take = [&](std::size_t number, TableRecord&& record) {
        std::optional<std::int32_t> bypass_set = to_int(record[bypass_field]);
        if (!bypass_set) {
            throw Failure(reading::not_a_number(
                table().document, number, table().attributes[bypass_field], record[bypass_field]));
        }
        const emcy::Bypass bypass = emcy::unpack_bypass_set(*bypass_set);
        TClEmcy entry;
        for (std::size_t f = 0; f < entry.fields.size(); ++f) {
            entry.fields[f] = record[f].empty() ? "0" : std::move(record[f]);
        }
        entry.enable = bypass.enable;
        entry.alias_sel = bypass.alias_sel;
        std::string item = entry.id_dev();
        page(bypass.direction).append(std::move(entry), std::move(item));
        ++result.records;
    };
    result.outcome = read_records(table(), file, take, document_messages::not_found,
                                  document_messages::read_error);
    // A reading fault selects nothing.
    if (result.outcome.done) show_first_items();
    mark_saved();
    return result;
}

std::vector<TableRecord> EmcyEditor::document_records() const {
    std::vector<TableRecord> records;
    for (int direction = 0; direction < 2; ++direction) {
        const EmcyPage& p = page(direction);
        const std::vector<std::int32_t> keys = page_keys(p, direction);
        for (std::size_t at : emcy::save_order(keys)) {
            records.push_back(record_of(p.list[at], direction));
        }
    }
    return records;
}

CsvText EmcyEditor::csv_lines() const {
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
    std::any before = state();
    reset();
    const std::size_t bypass_field = table().direction_field;
    auto read = [&](const WorkbookQuery& sheet) -> StopReason {
        TClEmcy entry;
        for (std::size_t f = 0; f < entry.fields.size(); ++f) entry.fields[f] = sheet.field_text(f);
        const std::string bypass_text = sheet.field_text(bypass_field);
        std::optional<std::int32_t> bypass_set = to_int(bypass_text);
        if (!bypass_set) return not_a_number(table().attributes[bypass_field], bypass_text);
        const emcy::Bypass bypass = emcy::unpack_bypass_set(*bypass_set);
        entry.enable = bypass.enable;
        entry.alias_sel = bypass.alias_sel;
        std::string item = entry.id_dev();
        page(bypass.direction).append(std::move(entry), std::move(item));
        return std::nullopt;
    };
    ImportResult result = import_table(access, workbook, table(), read);
    if (result.records_taken == 0) {
        restore(before);
        return result;
    }
    if (result.status == ImportStatus::Completed) show_first_items();
    changed("Import", std::move(before));
    return result;
}

}  // namespace fenwarp
