#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace fenwarp {

// The cells of each worksheet that hold a formula, by sheet name (UTF-8) and
// then (row, column) counted from 0. FreeXL gives such cells no value, so the
// reader has to know them to refuse them instead of reading them as empty.
using FormulaCells = std::map<std::string, std::set<std::pair<std::uint32_t, std::uint16_t>>>;

// Scans the workbook stream in the bytes of an .xls file for its formula
// records. A file whose structure it cannot follow gives what was found up to
// there: it is FreeXL's to refuse the file. (The bytes are those the import
// read once, within the limit of a workbook.)
FormulaCells find_formula_cells_in(const std::string& bytes);

}  // namespace fenwarp
