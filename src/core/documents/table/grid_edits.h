#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fenwarp {

class GridPages;

// A rectangle of cells on a page: data rows as numbered in column 0 (from 0)
// and grid columns (field f in column f + 1), both ends included.
struct CellRange {
    std::size_t first_row = 0;
    std::size_t last_row = 0;
    std::size_t first_column = 1;
    std::size_t last_column = 1;
};

// What a paste at a cell would drop for want of room on the page.
struct PasteSpill {
    std::size_t rows = 0;     // block rows past the page's last row
    std::size_t columns = 0;  // block columns past the last field

    bool any() const { return rows > 0 || columns > 0; }
};

// The question a paste that spills asks, naming what would be dropped.
std::string paste_spill_question(const PasteSpill& spill, std::size_t block_rows,
                                 std::size_t block_columns);

// The filled rows of a page that a save would not write, as the grid numbers
// them: a save takes the rows down to the first whose column 1 (RW, cobid)
// is empty.
struct PageGaps {
    // Rows with column 1 filled below that first empty one: not saved.
    std::vector<std::size_t> unsaved;
    // Rows with column 1 empty but other cells filled: lost, even when the
    // gaps are closed.
    std::vector<std::size_t> lost;

    bool any() const { return !unsaved.empty() || !lost.empty(); }
};

PageGaps page_gaps(const GridPages& pages, int direction);
// Moves the rows whose column 1 is filled up over the others, keeping their
// order; the rest of the page is left empty. Whether anything moved.
bool close_page_gaps(GridPages& pages, int direction);
// What OK asks when a page has gaps; empty when none has.
std::string gaps_question(const GridPages& pages);

}  // namespace fenwarp
