#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenwarp {

// A block of cells, row by row, as the clipboard carries it between the grids
// and a spreadsheet.
using CellBlock = std::vector<std::vector<std::string>>;

// The block as tab-separated text, as LibreOffice Calc and Excel put it on the
// clipboard and take it from there: fields apart by tabs, each row ending with
// "\n"; a field holding a tab, a line end or a quote is put in quotes, its
// quotes doubled.
std::string tsv_text(const CellBlock& block);

// Reads tab-separated text back into a block: quoted fields may hold tabs,
// line ends and doubled quotes; "\r\n" ends a row as "\n" does; the line end
// after the last row starts no row of its own. Rows keep their own lengths.
CellBlock parse_tsv(std::string_view text);

}  // namespace fenwarp
