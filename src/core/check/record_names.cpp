/*
 * Builds the page captions, record labels and list positions that rule findings use, so that each
 * finding points at the record as the dialogs show it.
 */
#include "core/check/record_names.h"

namespace fenwarp {

const char* page_caption(const TableDescription& table, int page) {
    // Page 0 takes the first caption and every other page takes the second.
    return table.page_captions.at(page == 0 ? 0 : 1);
}

std::string record_label(const CheckedTable& table, const CheckedRecord& record) {
    return table.table->label(record.fields, record.position);
}

Finding record_finding(const CheckedTable& table, const CheckedRecord& record, std::string field,
                       Severity severity, std::string reason) {
    const TableDescription& description = *table.table;
    Finding finding;
    finding.severity = severity;
    finding.document = description.document;
    finding.page = page_caption(description, record.page);
    finding.record = record_label(table, record);
    finding.record_number = record.number;
    finding.field = std::move(field);
    finding.reason = std::move(reason);
    finding.page_index = record.page;
    finding.position = record.position;
    // In a nested table the page list shows items, so the item's row becomes the position and the
    // record's own position moves to sub_position. For example, item 3 gives row 2, and an item of
    // 0 or less leaves no row.
    if (description.nesting) {
        // The record shows under its item, the page list's row (position - 1).
        const int item = description.item_of(record.fields);
        finding.position = item > 0 ? std::optional<std::size_t>(item - 1) : std::nullopt;
        finding.sub_position = record.position;
    }
    return finding;
}

}  // namespace fenwarp
