#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/documents/table/table_description.h"
#include "core/documents/table/table_record.h"

namespace fenwarp {

// Writes the table document: the root element named after the table, one
// empty "row" element per record with every attribute in table order. The
// file is replaced in one step (a failed save leaves the old one whole). A
// field holding a character XML 1.0 does not allow is refused: Failure at
// the document, the record and the field. Throws Error when it cannot be
// written.
void write_table_document(const TableDescription& table, const std::vector<TableRecord>& records,
                          const std::filesystem::path& file);

// Throws Failure at the record's place (`number` from 1, 0 where the record
// has no number in the document yet: `label` then names it, "row 3 of sga")
// when a field of the record holds a character XML 1.0 does not allow.
void check_record_characters(const TableDescription& table, const TableRecord& record,
                             std::size_t number, const std::string& label);

}  // namespace fenwarp
