/*
 * Packs a table document's records into bank bytes and copies them into a bank. pack_table feeds
 * each record in document order to pack_record, which converts its fields and appends them to the
 * first or second group by the page of its direction field. place_table then lays the two groups
 * end to end and returns the directory entry that locates them.
 */
#include "core/banks/table_packer.h"

#include <algorithm>

#include "core/banks/bank_bytes.h"
#include "core/banks/bank_value.h"
#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"

namespace fenwarp {
namespace {

// Converts the record's packed fields in order and appends them to its group;
// false when the record lacks one of them.
bool pack_record(const DocumentTexts& document, const RecordTexts& record, PackedTable& table,
                 Outcome& outcome) {
    const TableDescription& description = *document.table;
    const BankPacking& packing = description.packing;
    std::vector<std::uint16_t> values;
    values.reserve(packing.widths.size());
    for (std::size_t f = 0; f < packing.widths.size(); ++f) {
        const std::optional<std::string>& text = record.fields[f];
        const std::string& attribute = description.attributes[f];
        // A missing field ends the whole table; errors of records packed before it stay in
        // outcome.
        if (!text) {
            Problem missing = reading::missing_attribute(document.name, record.number, attribute);
            missing.headline = document_messages::read_error;
            outcome.errors.push_back(std::move(missing));
            return false;
        }
        // An empty first field drops the record entirely when the packing allows it, before any
        // other field is converted.
        if (f == 0 && packing.skip_when_first_empty && text->empty()) return true;
        const std::optional<std::uint16_t> value = bank_value(*text);
        if (!value) {
            Problem wrong = reading::not_a_number(document.name, record.number, attribute, *text);
            wrong.headline = conversion_error_message;
            outcome.errors.push_back(std::move(wrong));
        }
        // An unconvertible text is reported but still packed as 0xFFFF, so the record keeps its
        // size and packing goes on.
        values.push_back(value.value_or(0xFFFF));
    }
    // A key of 0 means the record is no entry and is left out, even if a conversion error was
    // already reported for it.
    if (packing.key_field && values[*packing.key_field] == 0) return true;

    const int page = description.pages.page_of(values[description.direction_field]);
    std::vector<std::uint8_t>& group =
        page == packing.first_group_page ? table.first : table.second;
    // The record takes record_size bytes at the group's end; fields follow at running offsets by
    // width, e.g. widths 2, 1, 2 from offset 10 land at 10, 12 and 13.
    std::size_t at = group.size();
    group.resize(at + table.record_size);
    for (std::size_t f = 0; f < values.size(); ++f) {
        put_bytes(group.data() + at, values[f], packing.widths[f]);
        at += packing.widths[f];
    }
    return true;
}

}  // namespace

std::optional<PackedTable> pack_table(const DocumentTexts& document, Outcome& outcome) {
    PackedTable table;
    table.record_size = document.table->record_size();
    for (const RecordTexts& record : document.records) {
        // The first incomplete record discards everything packed so far.
        if (!pack_record(document, record, table, outcome)) return std::nullopt;
    }
    return table;
}

TableEntry place_table(const PackedTable& table, BankImages::Bank& bank, std::size_t start) {
    std::copy(table.first.begin(), table.first.end(), bank.begin() + static_cast<long>(start));
    // The second group starts right after the first: start 100 with three 6-byte records gives
    // second_offset 118 and first_count 3.
    const std::size_t second_offset = start + table.first.size();
    std::copy(table.second.begin(), table.second.end(),
              bank.begin() + static_cast<long>(second_offset));
    return TableEntry{static_cast<std::uint16_t>(start),
                      static_cast<std::uint16_t>(table.first_count()),
                      static_cast<std::uint16_t>(second_offset),
                      static_cast<std::uint16_t>(table.second_count())};
}

}  // namespace fenwarp
