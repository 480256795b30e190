#pragma once

#include <array>
#include <cstdint>

#include "core/documents/table/table_description.h"

namespace fenwarp {

// Where the gateway finds one table: bank offsets in bytes, counts in records.
struct TableEntry {
    std::uint16_t start = 0;
    std::uint16_t first_count = 0;
    std::uint16_t second_offset = 0;
    std::uint16_t second_count = 0;

    friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// The five entries in the order the gateway reads them from bank 2: each
// table's entry stands in the slot its catalogue entry names.
struct TableDirectory {
    std::array<TableEntry, 5> entries{};

    TableEntry& operator[](const TableDescription& table) { return entries.at(table.packing.slot); }
    const TableEntry& operator[](const TableDescription& table) const {
        return entries.at(table.packing.slot);
    }

    friend bool operator==(const TableDirectory&, const TableDirectory&) = default;
};

}  // namespace fenwarp
