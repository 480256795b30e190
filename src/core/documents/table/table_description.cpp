/*
 * Lookups on a TableDescription: attribute positions by name, optional and hint checks, the Find
 * positions, a record's page and nesting item from its field text through bank_number, and the
 * packed record size.
 */
#include "core/documents/table/table_description.h"

#include <algorithm>

#include "core/banks/bank_value.h"
#include "core/error.h"

namespace fenwarp {

std::size_t TableDescription::field_of(std::string_view attribute) const {
    auto found = std::find(attributes.begin(), attributes.end(), attribute);
    if (found == attributes.end()) {
        throw Error("Table " + std::string(base_name) + " has no attribute " +
                    std::string(attribute));
    }
    return static_cast<std::size_t>(found - attributes.begin());
}

bool TableDescription::is_optional(std::string_view attribute) const {
    return std::find(optional.begin(), optional.end(), attribute) != optional.end();
}

// A missing name yields attributes.size() as its position; any position past the hints, tables
// with no hints included, returns the shared empty string.
const std::string& TableDescription::hint(std::string_view attribute) const {
    static const std::string none;
    auto found = std::find(attributes.begin(), attributes.end(), attribute);
    const auto position = static_cast<std::size_t>(found - attributes.begin());
    return position < hints.size() ? hints[position] : none;
}

std::vector<std::size_t> TableDescription::find_positions() const {
    std::vector<std::size_t> positions;
    for (std::size_t f = 0; f < attributes.size(); ++f) {
        if (std::find(find_fields.begin(), find_fields.end(), attributes[f]) != find_fields.end()) {
            positions.push_back(f);
        }
    }
    return positions;
}

// Only the low 16 bits count, and an unconvertible text becomes 0xFFFF, setting every mask bit: on
// sdo, where bit 0 set means page 1, such a record lands on page 1.
int TableDescription::page_of(const std::vector<std::string>& fields) const {
    const std::string& text = fields.at(direction_field);
    const std::optional<std::int32_t> number = bank_number(text);
    const auto code = static_cast<std::uint16_t>(number ? *number & 0xFFFF : 0xFFFF);
    return pages.page_of(code);
}

// Requires nesting to be set. An unconvertible nrpdo gives 0xFFFF & 0x7F = 127.
int TableDescription::item_of(const std::vector<std::string>& fields) const {
    const std::optional<std::int32_t> number = bank_number(fields.at(nesting->field));
    return (number ? *number : 0xFFFF) & nesting->mask;
}

// Sums the packed widths only, so unpacked trailing attributes add nothing: sdo gives 9.
std::size_t TableDescription::record_size() const {
    std::size_t size = 0;
    for (std::size_t width : packing.widths) size += width;
    return size;
}

}  // namespace fenwarp
