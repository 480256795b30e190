/*
 * Keeps the grid's cells in one row-major vector, with cell (r, c) at r * columns + c. Bounds
 * checks make cells outside the grid read as empty and ignore writes.
 */
#include "core/documents/text_grid.h"

#include <algorithm>

namespace fenwarp {

void TextGrid::resize(std::size_t rows, std::size_t columns) {
    if (rows == rows_ && columns == columns_) return;
    // A fresh vector is needed because the row stride changes: going from 2x3 to 3x2, cell (1, 1)
    // moves from index 4 to index 3.
    std::vector<std::string> cells(rows * columns);
    for (std::size_t r = 0; r < std::min(rows, rows_); ++r) {
        for (std::size_t c = 0; c < std::min(columns, columns_); ++c) {
            cells[r * columns + c] = std::move(cells_[r * columns_ + c]);
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
}

void TextGrid::clear() {
    for (std::string& text : cells_) text.clear();
}

const std::string& TextGrid::cell(std::size_t row, std::size_t column) const {
    // The empty string is static, so the returned reference stays valid after the call.
    static const std::string empty;
    if (row >= rows_ || column >= columns_) return empty;
    return cells_[row * columns_ + column];
}

void TextGrid::set_cell(std::size_t row, std::size_t column, std::string text) {
    if (row >= rows_ || column >= columns_) return;
    cells_[row * columns_ + column] = std::move(text);
}

void TextGrid::rotate_rows(std::size_t first, std::size_t middle, std::size_t last,
                           std::size_t first_column) {
    last = std::min(last, rows_);
    // `last` is clamped to the grid. A range with middle at or before first, or at or past last,
    // is left as it is. For example, rows 0..3 with middle 2 become 2, 3, 0, 1.
    if (first >= middle || middle >= last) return;
    for (std::size_t c = first_column; c < columns_; ++c) {
        std::vector<std::string> column;
        column.reserve(last - first);
        for (std::size_t r = first; r < last; ++r)
            column.push_back(std::move(cells_[r * columns_ + c]));
        std::rotate(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(middle - first),
                    column.end());
        for (std::size_t r = first; r < last; ++r)
            cells_[r * columns_ + c] = std::move(column[r - first]);
    }
}

}  // namespace fenwarp
