#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/table/table_description.h"
#include "core/documents/workbook/workbook_access.h"
#include "core/outcome.h"

namespace fenwarp {

// How an import ended. The dialogs say nothing whatever it is; the command
// line reports it.
enum class ImportStatus {
    Completed,     // every record of the sheet was taken
    Unreadable,    // the workbook could not be opened or read
    SheetMissing,  // no sheet is named after the table
    Stopped,       // a record could not be taken; the records before it were
    NoRecords,     // the sheet gave no record to take
    RefusedCell,   // a cell the table reads holds no value to take (a formula without its
                   // value, a date, an error); the records before it were taken
};

// A record the walk passed over, with its number (from 1 among the sheet's
// records: the sheet's row, less one when the first row holds the headings)
// and why.
struct SkippedRecord {
    std::size_t record;
    std::string reason;
};

// What an import did. Its outcome is done when the status is Completed;
// otherwise its error says why not, at its place: the workbook, and the
// record (from 1), the field and the sheet row (as the place's line) where
// one record stopped it.
struct ImportResult {
    ImportStatus status = ImportStatus::Completed;
    std::size_t records_taken = 0;
    Outcome outcome = Outcome::success();
    std::vector<SkippedRecord> skipped = {};
    // Whether the sheet's first row held the column headings (no record).
    bool heading_row = false;

    // The sheet row (from 1) of a record's number.
    std::size_t sheet_row(std::size_t record) const { return record + (heading_row ? 1 : 0); }
    // Ends the import with `status`, for `problem`.
    void stop(ImportStatus why, Problem problem) {
        status = why;
        outcome = Outcome{false, {std::move(problem)}, {}};
    }
};

// Why a table cannot take a record: the field at fault, where one is, and why.
struct RecordFault {
    std::string field;
    std::string reason;
};
// What a table makes of one record: nothing when it took it, otherwise why the
// import has to stop there.
using StopReason = std::optional<RecordFault>;
// A direction field, or another the table converts, that does not convert:
// the reason every reader gives for it.
RecordFault not_a_number(const std::string& field, std::string_view text);
using SheetRecordReader = std::function<StopReason(const WorkbookQuery& record)>;

std::string connection_text(const std::filesystem::path& workbook);
std::string query_text(std::string_view base_name);

// The import walk every table shares: opens the workbook, finds the sheet
// named after the document base name (any letter case), and hands each record
// to `read` in sheet order. The first row holds the column headings only when
// it repeats the table's heading texts (an .xlsx export, a grid table's CSV);
// otherwise it is the first record (a list table's CSV has no heading line).
// Further blank records (every field but the direction code empty) and
// heading records are skipped, as a spreadsheet saved from an export holds
// them. Any failure ends the walk at once; a walk that took no record ends as
// NoRecords. The query and the connection are closed at the end, whatever
// happened, so the next import starts from a closed connection.
ImportResult import_table(WorkbookAccess& access, const std::filesystem::path& workbook,
                          const TableDescription& table, const SheetRecordReader& read);

}  // namespace fenwarp
