#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/banks/bank_images.h"
#include "core/banks/table_directory.h"
#include "core/documents/project/project_documents.h"
#include "core/outcome.h"

namespace fenwarp {

// The records of one table as the gateway gets them: each group's records back
// to back, in document order. Records that are no entry (empty conf, key 0)
// are left out, so the directory's counts describe exactly these bytes.
struct PackedTable {
    std::size_t record_size = 0;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;

    std::size_t first_count() const { return first.size() / record_size; }
    std::size_t second_count() const { return second.size() / record_size; }
    std::size_t bytes() const { return first.size() + second.size(); }
};

// Packs the records of a table document that was read. A value that does not
// convert is an error of `outcome` and is packed as 65535; a record that
// lacks a packed attribute stops the packing: the error goes to `outcome`
// and nothing is returned.
std::optional<PackedTable> pack_table(const DocumentTexts& document, Outcome& outcome);

// Copies the table into the bank at start, first group first, and returns its
// directory entry. The caller has checked that it fits.
TableEntry place_table(const PackedTable& table, BankImages::Bank& bank, std::size_t start);

}  // namespace fenwarp
