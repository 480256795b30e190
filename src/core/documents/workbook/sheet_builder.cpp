#include "core/documents/workbook/sheet_builder.h"

#include <algorithm>

#include "core/documents/workbook/workbook_error.h"

namespace fenwarp {

void SheetBuilder::beyond_the_sheet() const {
    throw WorkbookError("Sheet " + sheet_.name + " has a cell beyond row " +
                        std::to_string(row_limit) + " or column " + std::to_string(column_limit));
}

void SheetBuilder::too_many_cells(const std::string& where) {
    throw WorkbookError("The workbook holds more than " + std::to_string(cell_limit) + " cells" +
                        where);
}

void SheetBuilder::too_much_text(const std::string& where) {
    throw WorkbookError("The workbook holds more than " + std::to_string(byte_limit >> 20) +
                        " MiB of cell text" + where);
}

void SheetBuilder::check_room(std::uint64_t first_row, std::uint64_t rows, std::uint64_t end_column,
                              std::uint64_t cells, std::uint64_t bytes) const {
    if (first_row >= row_limit || rows > row_limit - first_row || end_column > column_limit) {
        beyond_the_sheet();
    }
    // Both counts stay below the limits, so their products cannot wrap.
    const std::string where = " (sheet " + sheet_.name + ", row " + std::to_string(first_row + 1) +
                              (rows > 1 ? " repeated " + std::to_string(rows) + " times)" : ")");
    if (cells > cell_limit || cells * rows > cell_limit - budget_.cells) too_many_cells(where);
    if (bytes > byte_limit || bytes * rows > byte_limit - budget_.bytes) too_much_text(where);
}

CellPlace SheetBuilder::place(std::uint64_t row, std::uint64_t column) {
    if (row >= row_limit || column >= column_limit) beyond_the_sheet();
    if (++budget_.cells > cell_limit) too_many_cells("");
    sheet_.size.rows = std::max<std::size_t>(sheet_.size.rows, row + 1);
    sheet_.size.columns = std::max<std::size_t>(sheet_.size.columns, column + 1);
    return {static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)};
}

void SheetBuilder::put(std::uint64_t row, std::uint64_t column, std::string text) {
    const CellPlace at = place(row, column);
    budget_.bytes += text.size();
    if (budget_.bytes > byte_limit) too_much_text("");
    sheet_.refused.erase(at);
    sheet_.cells.insert_or_assign(at, std::move(text));
}

void SheetBuilder::refuse(std::uint64_t row, std::uint64_t column, std::string reason) {
    const CellPlace at = place(row, column);
    sheet_.cells.erase(at);
    sheet_.refused.insert_or_assign(at, std::move(reason));
}

}  // namespace fenwarp
