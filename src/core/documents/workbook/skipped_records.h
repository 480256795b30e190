#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/documents/workbook/table_import.h"

namespace fenwarp {

// The lines that name the records an import skipped, in sheet order: the
// first `listed` of each reason one a line ("record 3 (sheet row 4) skipped:
// blank record"), then the rest of each reason summed up in one line
// ("… and 1,048,570 more blank records"), so that a sheet of a million blank
// rows gives a few lines, not a million. `rows_before`: the sheet's rows
// before its first record (1 when it has a heading row).
std::vector<std::string> skipped_record_lines(const std::vector<SkippedRecord>& skipped,
                                              std::size_t rows_before = 1, std::size_t listed = 5);

// 1048570 as "1,048,570".
std::string grouped_count(std::size_t count);

}  // namespace fenwarp
