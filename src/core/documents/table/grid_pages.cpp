/*
 * Lays out the two grids of a grid table and converts between grid rows and records. Each grid has
 * page_records + 1 rows and field_count + 1 columns, with row 0 for headings and column 0 for row
 * numbers. saved_rows collects the rows a save takes. PageFiller places records on the next free
 * row of each page until page_records is reached, and surplus_problem and drop_question word what
 * becomes of the records that did not fit.
 */
#include "core/documents/table/grid_pages.h"

namespace fenwarp {

GridPages::GridPages(const TableDescription& table, std::vector<std::string> heading_row)
    : table_(table), heading_row_(std::move(heading_row)) {
    reset();
}

void GridPages::reset() {
    for (TextGrid* grid : {&sga, &sgb}) {
        // One row more for the headings and one column more for the row numbers: 20 records of 5
        // fields give 21 × 6 cells.
        grid->resize(table_.page_records + 1, table_.field_count() + 1);
        grid->clear();
        for (std::size_t c = 0; c < heading_row_.size(); ++c) grid->set_cell(0, c, heading_row_[c]);
        // Grid row r shows data row r − 1, so the numbers start at "0".
        for (std::size_t r = 1; r < grid->rows(); ++r) grid->set_cell(r, 0, std::to_string(r - 1));
    }
}

void GridPages::clear_data_rows() {
    for (TextGrid* grid : {&sga, &sgb}) {
        for (std::size_t r = 1; r < grid->rows(); ++r) {
            for (std::size_t c = 1; c < grid->columns(); ++c) grid->set_cell(r, c, {});
        }
    }
}

TableRecord GridPages::row_record(const TextGrid& grid, std::size_t row) const {
    TableRecord record(table_.field_count());
    for (std::size_t f = 0; f < record.size(); ++f) record[f] = grid.cell(row, f + 1);
    return record;
}

void GridPages::set_row(TextGrid& grid, std::size_t row, const TableRecord& record) const {
    for (std::size_t f = 0; f < record.size(); ++f) grid.set_cell(row, f + 1, record[f]);
}

std::vector<TableRecord> GridPages::saved_rows(int direction, bool gaps_closed) const {
    const TextGrid& grid = page(direction);
    std::vector<TableRecord> records;
    // Without gaps_closed the scan ends at the first empty key. With it, empty-key rows are
    // skipped, so their other cells are never saved. The result never exceeds page_records.
    for (std::size_t r = 1; r < grid.rows() && records.size() < table_.page_records; ++r) {
        if (grid.cell(r, 1).empty()) {
            if (gaps_closed) continue;
            break;
        }
        records.push_back(row_record(grid, r));
    }
    return records;
}

bool PageFiller::place(int direction, const TableRecord& record) {
    // next_ starts at grid row 1. With page_records 20 the 20th record goes to row 20, and after
    // it full() holds and the 21st is refused.
    if (full(direction)) return false;
    pages_.set_row(pages_.page(direction), next_[direction]++, record);
    return true;
}

namespace {

std::string rows_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

}  // namespace

Problem surplus_problem(const TableDescription& table, std::size_t left_out) {
    return {Place{table.document},
            "each page holds " + std::to_string(table.page_records) + "; " + rows_text(left_out) +
                " could not be loaded, and OK will drop " + (left_out == 1 ? "it" : "them") +
                " from the document",
            "Too many rows in file XML"};
}

std::string drop_question(const TableDescription& table, std::size_t left_out) {
    return rows_text(left_out) + " of " + table.document +
           " could not be loaded, as each page holds " + std::to_string(table.page_records) +
           ". Saving drops " + (left_out == 1 ? "it" : "them") +
           " from the document for good. Save anyway?";
}

}  // namespace fenwarp
