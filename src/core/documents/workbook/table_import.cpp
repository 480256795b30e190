#include "core/documents/workbook/table_import.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/documents/reading_problems.h"
#include "core/documents/workbook/lower_case.h"
#include "core/documents/workbook/workbook_error.h"

namespace fenwarp {

namespace {

// Closes the query, then the connection, on every way out of the walk.
struct CloseOnExit {
    WorkbookAccess& access;
    ~CloseOnExit() {
        access.query.close();
        access.connection.close();
    }
};

bool sheet_present(const std::vector<std::string>& tables, std::string_view base_name) {
    const std::string wanted = std::string(base_name) + "$";
    for (const std::string& name : tables) {
        if (lower_case(name) == wanted) return true;
    }
    return false;
}

constexpr const char* blank_record = "blank record";
constexpr const char* heading_record = "heading record";

// Why a record is no record of the table: blank or a heading line, as an
// export opened and saved in a spreadsheet gives them; nothing otherwise. A
// heading line repeats the CSV export's headings, the attribute names or the
// .xlsx export's headings.
std::optional<std::string> skip_reason(const WorkbookQuery& record, const TableDescription& table) {
    const std::size_t fields = std::min(record.field_count(), table.field_count());
    bool blank = true;
    bool headings = true;
    bool attributes = true;
    bool sheet_headings = true;
    for (std::size_t f = 0; f < fields; ++f) {
        // A grid table's export writes its empty rows and headings with the
        // page's code in the direction field; a list table's never does.
        if (f == table.direction_field && table.pages_in_export) continue;
        const std::string text = record.field_text(f);
        blank = blank && text.empty();
        headings = headings && text == table.headings[f];
        attributes = attributes && text == table.attributes[f];
        sheet_headings = sheet_headings && text == table.sheet_heading_row()[f];
    }
    if (blank) return blank_record;
    if (headings || attributes || sheet_headings) return heading_record;
    return std::nullopt;
}

// Whether the sheet's first row holds its column headings. A row with a cell
// the import cannot read is no heading row: the walk reads it as a record
// and stops there, naming the cell.
bool first_row_is_headings(const WorkbookQuery& query, const TableDescription& table) {
    if (query.record_count() == 0) return false;
    try {
        return skip_reason(query, table) == std::optional<std::string>(heading_record);
    } catch (const WorkbookError&) {
        return false;
    }
}

ImportResult walk_records(WorkbookQuery& query, const std::string& workbook,
                          const TableDescription& table, const SheetRecordReader& read) {
    ImportResult result;
    if (first_row_is_headings(query, table)) {
        query.take_first_row_as_headings();
        result.heading_row = true;
    }
    const std::size_t count = query.record_count();
    for (std::size_t i = 0; i < count; ++i) {
        StopReason stop;
        try {
            std::optional<std::string> skip = skip_reason(query, table);
            if (skip) {
                result.skipped.push_back({i + 1, *skip});
            } else {
                stop = read(query);
                if (!stop) ++result.records_taken;
            }
        } catch (const RefusedCellError& e) {
            // Its text names the sheet, the row and the column.
            result.stop(ImportStatus::RefusedCell, {{}, e.what()});
            return result;
        } catch (const WorkbookError& e) {
            stop = RecordFault{{}, e.what()};
        }
        if (stop) {
            const Place place{.document = workbook,
                              .record = i + 1,
                              .field = stop->field,
                              .line = result.sheet_row(i + 1)};
            result.stop(ImportStatus::Stopped, {place, stop->reason});
            return result;
        }
        if (i + 1 < count) query.next();
    }
    if (result.records_taken == 0) {
        result.stop(ImportStatus::NoRecords,
                    {Place{workbook},
                     "the sheet " + std::string(table.base_name) + " holds no record to import"});
    }
    return result;
}

}  // namespace

RecordFault not_a_number(const std::string& field, std::string_view text) {
    return {field, reading::not_a_number({}, 0, field, text).reason};
}

std::string connection_text(const std::filesystem::path& workbook) {
    return "Provider=MSDASQL.1;Persist Security Info=False;Data Source=File di Microsoft "
           "Excel;DBQ=" +
           workbook.string() + ";Mode=Read";
}

std::string query_text(std::string_view base_name) {
    return "select * from [" + std::string(base_name) + "$]";
}

ImportResult import_table(WorkbookAccess& access, const std::filesystem::path& workbook,
                          const TableDescription& table, const SheetRecordReader& read) {
    const std::string_view base_name = table.base_name;
    CloseOnExit closer{access};
    access.query.close();
    ImportResult result;
    try {
        access.connection.set_connection_text(connection_text(workbook));
        access.connection.open();
        if (!sheet_present(access.connection.table_names(), base_name)) {
            result.stop(ImportStatus::SheetMissing,
                        {Place{workbook.string()},
                         "the workbook has no sheet named " + std::string(base_name)});
            return result;
        }
        access.query.clear_text();
        access.query.add_line(query_text(base_name));
        access.query.open();
    } catch (const WorkbookError& e) {
        // Its text names the workbook and why it cannot be read.
        result.stop(ImportStatus::Unreadable, {{}, e.what()});
        return result;
    }
    return walk_records(access.query, workbook.string(), table, read);
}

}  // namespace fenwarp
