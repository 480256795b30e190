/*
 * Formats decoded values as the documents hold them: the field width decides between decimal and
 * four-digit hexadecimal.
 */
#include "core/banks/decoded_text.h"

#include <cstdio>

#include "core/documents/table/table_description.h"

namespace fenwarp {

std::string field_text(std::size_t width, std::uint16_t value) {
    if (width == 1) return std::to_string(value);
    // Eight bytes fit "0x", four hexadecimal digits and the terminator, and a 16-bit value never
    // needs more than four digits.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

TableRecord document_record(const DecodedTable& table, std::size_t record) {
    const TableDescription& description = table.description();
    // The row starts with every attribute empty; only the packed fields are filled below, so the
    // rest stay empty.
    TableRecord row(description.field_count());
    const std::vector<std::uint16_t>& values = table.records.at(record);
    const std::vector<std::size_t>& widths = description.packing.widths;
    // The packed fields are the table's first attributes, in its order.
    for (std::size_t f = 0; f < widths.size(); ++f) row[f] = field_text(widths[f], values[f]);
    return row;
}

std::array<std::string, 9> parameter_texts(const CommParameters& parameters) {
    std::array<std::string, 9> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(parameters[i]);
    return texts;
}

}  // namespace fenwarp
