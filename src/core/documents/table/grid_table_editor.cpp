/*
 * Makes the two grid pages a table editor. Its undo state is both grids plus the left-out count. A
 * load places each document record on the page its direction code names, with the code turned into
 * the page's flag. Saves, sheet exports and CSV lines turn the flag and the page back into a code.
 * Loads and imports place records through PageFiller: a load counts what did not fit in left_out_,
 * which OK later asks about, while an import stops at the first full page.
 */
#include "core/documents/table/grid_table_editor.h"

#include <optional>

#include "core/documents/csv_export.h"
#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_writer.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

const char* flag_text(bool flag) {
    return flag ? "1" : "0";
}

// What a grid editor's undo keeps.
struct GridState {
    TextGrid sga;
    TextGrid sgb;
    std::size_t left_out = 0;
};

}  // namespace

GridTableEditor::GridTableEditor(const TableDescription& table,
                                 std::vector<std::string> heading_row)
    : GridPages(table, std::move(heading_row)) {
    mark_saved();
}

std::any GridTableEditor::state() const {
    // Both grids are kept whole, so each undo step holds a full copy of the pages.
    return GridState{sga, sgb, left_out_};
}

void GridTableEditor::restore(const std::any& state) {
    // any_cast throws std::bad_any_cast for a state that is not a GridState.
    const auto& grids = std::any_cast<const GridState&>(state);
    sga = grids.sga;
    sgb = grids.sgb;
    left_out_ = grids.left_out;
}

LoadResult GridTableEditor::load(const std::filesystem::path& file) {
    reset();
    // The count is reset together with the pages, so a reload forgets the previous one.
    left_out_ = 0;
    const std::size_t d = table().direction_field;
    LoadResult result;
    PageFiller filler(*this);
    // number is the record's number in the file and is used only in the error.
    auto take = [&](std::size_t number, TableRecord&& record) {
        std::optional<std::int32_t> code = to_int(record[d]);
        // A direction field that is not an integer ends the whole load with a Failure.
        if (!code) {
            throw Failure(
                reading::not_a_number(table().document, number, table().attributes[d], record[d]));
        }
        const GridCode grid = document_code(*code);
        // The direction field is replaced by the page's flag, and the direction picks the page.
        record[d] = flag_text(grid.flag);
        // A full page drops the record rather than keep it anywhere a
        // later save could write it.
        if (filler.place(grid.direction, record)) {
            ++result.records;
        } else {
            ++result.dropped;
            ++left_out_;
        }
    };
    result.outcome = read_records(
        table(), file, take, reports_missing_document() ? document_messages::not_found : nullptr,
        document_messages::read_error);
    // The warning is added only when the read completed.
    if (result.outcome.done && result.dropped > 0) {
        result.outcome.warnings.push_back(surplus_problem(table(), result.dropped));
    }
    mark_saved();
    return result;
}

std::vector<TableRecord> GridTableEditor::sheet_records() const {
    const std::size_t d = table().direction_field;
    std::vector<TableRecord> records = document_records();
    for (TableRecord& record : records) {
        // The document codes were written by document_code_text, so they convert.
        const GridCode code = document_code(to_int(record[d]).value_or(0));
        record[d] = csv_code_text(code.flag, code.direction);
    }
    return records;
}

std::vector<TableRecord> GridTableEditor::saved_records(bool gaps_closed) const {
    const std::size_t d = table().direction_field;
    std::vector<TableRecord> records;
    for (int direction = 0; direction < 2; ++direction) {
        std::vector<TableRecord> rows = saved_rows(direction, gaps_closed);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // r counts the rows taken, which matches the page's row number only when no gap was
            // skipped.
            check_record_characters(
                table(), rows[r], 0,
                "row " + std::to_string(r) + (direction == 0 ? " of sga" : " of sgb"));
        }
        // A flag cell holding "1" counts as set and any other text as unset; with the page's
        // direction it gives back the document code.
        for (TableRecord& row : rows) row[d] = document_code_text(row[d] == "1", direction);
        order(rows, direction);
        // Page 0's records come before page 1's.
        for (TableRecord& row : rows) records.push_back(std::move(row));
    }
    return records;
}

CsvText GridTableEditor::csv_lines() const {
    const std::size_t d = table().direction_field;
    CsvText csv;
    for (int direction = 0; direction < 2; ++direction) {
        const TextGrid& grid = page(direction);
        // Starting at row 0 puts each page's heading row in as a line, its direction cell turned
        // into a code like the rest. Every data row follows, empty or not.
        for (std::size_t r = 0; r < grid.rows(); ++r) {
            TableRecord line = row_record(grid, r);
            line[d] = csv_code_text(line[d] == "1", direction);
            csv.add_line(line);
        }
    }
    return csv;
}

ImportResult GridTableEditor::import_workbook(const std::filesystem::path& workbook,
                                              WorkbookAccess& access) {
    // A workbook that gives no record leaves the pages as they were.
    std::any before = state();
    // The pages are emptied before the read, and restore brings them back when nothing was taken.
    clear_data_rows();
    const std::size_t d = table().direction_field;
    PageFiller filler(*this);
    auto read = [&](const WorkbookQuery& sheet) -> StopReason {
        TableRecord record(table().field_count());
        for (std::size_t f = 0; f < record.size(); ++f) record[f] = sheet.field_text(f);
        std::optional<std::int32_t> code = to_int(record[d]);
        if (!code) return not_a_number(table().attributes[d], record[d]);
        const GridCode grid = sheet_code(*code);
        record[d] = flag_text(grid.flag);
        // A full page ends the import, so no record is kept past the grid.
        if (!filler.place(grid.direction, record)) {
            return RecordFault{{},
                               "the CAN " + std::to_string(grid.direction) + " page is full (" +
                                   std::to_string(table().page_records) + " rows)"};
        }
        return std::nullopt;
    };
    ImportResult result = import_table(access, workbook, table(), read);
    // Taking no record leaves the pages as they were and no undo step; an import never changes
    // left_out_.
    if (result.records_taken == 0) {
        restore(before);
    } else {
        changed("Import", std::move(before));
    }
    return result;
}

}  // namespace fenwarp
