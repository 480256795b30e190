/*
 * Tests the workbook layer against shared `.xls` fixtures. It covers number-to-text formatting,
 * building and parsing connection and whole-sheet query text, and the WorkbookAccess connection
 * and query pair. It also covers the import_table walk, which hands each record to a reader
 * callback, and read_xls on its own. A query only works after a fixed order of calls: set the
 * connection text, open the connection, reset and fill the query text, then open the query. After
 * that, fields are read by position while next() advances to at_end().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../fixtures/workbook_fixtures.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/workbook/cell_text.h"
#include "core/documents/workbook/table_import.h"
#include "core/documents/workbook/workbook_access.h"
#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/xls_reader.h"
#include "test_support.h"

namespace fenwarp {
namespace {

// A function-local static, so the fixture workbooks are built once on first use and every test in
// the file shares them.
const test::TestWorkbooks& workbooks() {
    static const test::TestWorkbooks made;
    return made;
}

// Pairs a double with the exact text number_text must give for it.
struct NumberCase {
    double value;
    const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, WholeValuesReadAsIntegers) {
    EXPECT_EQ(number_text(GetParam().value), GetParam().text);
}

// Whole values print without a point or exponent even past 32-bit range (4294967296). Minus zero
// prints as "0". Other values round to at most fifteen significant digits, so 1.0/3.0 gives
// 0.333333333333333 and 0.1+0.2 gives 0.3, while 1e300 keeps exponent form.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    ::testing::Values(NumberCase{16.0, "16"}, NumberCase{8192.0, "8192"}, NumberCase{-3.0, "-3"},
                      NumberCase{-0.0, "0"}, NumberCase{1073741824.0, "1073741824"},
                      NumberCase{4294967296.0, "4294967296"}, NumberCase{1.5, "1.5"},
                      NumberCase{0.1, "0.1"}, NumberCase{1e300, "1e+300"},
                      NumberCase{0.1 + 0.2, "0.3"}, NumberCase{1.0 / 3.0, "0.333333333333333"},
                      NumberCase{123456.7890123456789, "123456.789012346"}));

// The database name comes back whole even though the connection text itself is
// semicolon-separated. Text with no DBQ entry throws rather than returning something empty.
TEST(ConnectionText, NamesTheWorkbookEvenWhenItsPathHoldsASemicolon) {
    EXPECT_EQ(connection_database(connection_text("/p/book.xls")), "/p/book.xls");
    EXPECT_EQ(connection_database(connection_text("/p/a;b/book.xls")), "/p/a;b/book.xls");
    EXPECT_EQ(connection_text("/p/b.xls"),
              "Provider=MSDASQL.1;Persist Security Info=False;"
              "Data Source=File di Microsoft Excel;DBQ=/p/b.xls;Mode=Read");
    EXPECT_THROW(connection_database("Provider=MSDASQL.1;Mode=Read"), WorkbookError);
}

// Surrounding whitespace and keyword case are ignored while the sheet name keeps its case. A
// column list, a missing `$` or an empty name all give nullopt.
TEST(QueryText, OnlyTheSelectOfAWholeSheetIsUnderstood) {
    EXPECT_EQ(query_text("sdo"), "select * from [sdo$]");
    EXPECT_EQ(query_sheet("select * from [sdo$]"), "sdo");
    EXPECT_EQ(query_sheet("  SELECT * FROM [Sdo$]\n"), "Sdo");
    EXPECT_EQ(query_sheet("select conf from [sdo$]"), std::nullopt);
    EXPECT_EQ(query_sheet("select * from [sdo]"), std::nullopt);
    EXPECT_EQ(query_sheet("select * from [$]"), std::nullopt);
}

class WorkbookQueryTest : public ::testing::Test {
  protected:
    // Clearing the query text first keeps the new statement from being added to the previous one,
    // since add_line appends. If a step throws, the later steps do not run.
    void open(const std::string& file, const std::string& statement) {
        access.connection.set_connection_text(connection_text(workbooks() / file));
        access.connection.open();
        access.query.clear_text();
        access.query.add_line(statement);
        access.query.open();
    }
    WorkbookAccess access;
};

TEST_F(WorkbookQueryTest, ListsSheetsAndFindsOneInAnyLetterCase) {
    open("sdo_both.xls", "select * from [sdo$]");
    // Sheets are listed with their trailing `$`. The statement asks for `sdo` while the sheet is
    // `Sdo$`, so the lookup ignores case.
    EXPECT_EQ(access.connection.table_names(), (std::vector<std::string>{"Notes$", "Sdo$"}));
    EXPECT_EQ(access.query.field_count(), 8u);
}

// Every row is a record, the first one too, until the reader takes the first
// row as the headings: only on the first record, and only once.
TEST_F(WorkbookQueryTest, TheFirstRowIsARecordUntilTakenAsTheHeadings) {
    open("sdo_both.xls", "select * from [sdo$]");
    EXPECT_EQ(access.query.record_count(), 5u);
    EXPECT_EQ(access.query.field(0), "conf");
    // Five rows before, four after: the first row leaves the records and field 0 moves from the
    // heading "conf" to the data "16".
    access.query.take_first_row_as_headings();
    EXPECT_EQ(access.query.heading_rows(), 1u);
    EXPECT_EQ(access.query.record_count(), 4u);
    EXPECT_EQ(access.query.field(0), "16");
    // A second call changes nothing, since the first row has already been taken.
    access.query.take_first_row_as_headings();
    EXPECT_EQ(access.query.record_count(), 4u);
    EXPECT_EQ(access.query.field(0), "16");

    open("sdo_both.xls", "select * from [sdo$]");  // a new query starts without
    EXPECT_EQ(access.query.heading_rows(), 0u);
    access.query.next();
    access.query.take_first_row_as_headings();  // past the first record: nothing
    EXPECT_EQ(access.query.record_count(), 5u);
    EXPECT_EQ(access.query.field(1), "0x2000");

    open("sdo_empty.xls", "select * from [sdo$]");
    // On an empty sheet there is no first record to take, so the count stays 0 and nothing throws.
    access.query.take_first_row_as_headings();
    EXPECT_EQ(access.query.record_count(), 0u);
}

// field gives nullopt for an empty cell where field_text gives "". Numeric cells read as integer
// text ("8192"), and text cells keep what was written ("$2001").
TEST_F(WorkbookQueryTest, GivesFieldsByPositionWithNullForEmptyCells) {
    open("sdo_both.xls", "select * from [sdo$]");
    access.query.take_first_row_as_headings();
    EXPECT_EQ(access.query.field(0), "16");
    EXPECT_EQ(access.query.field(1), "0x2000");
    EXPECT_EQ(access.query.field(7), "speed");
    access.query.next();
    EXPECT_EQ(access.query.field(1), "8192");
    EXPECT_EQ(access.query.field(2), "1.5");
    EXPECT_EQ(access.query.field(3), std::nullopt);
    EXPECT_EQ(access.query.field_text(7), "");
    access.query.next();
    EXPECT_EQ(access.query.field(1), "$2001");
    EXPECT_EQ(access.query.field(3), "1073741824");  // stored as a double
    // Index 8 is one past the eight fields, so it throws rather than returning nullopt.
    EXPECT_THROW(access.query.field(8), WorkbookError);
    access.query.next();
    access.query.next();
    EXPECT_TRUE(access.query.at_end());
    // Once at_end is true there is no current record, so any field read throws.
    EXPECT_THROW(access.query.field(0), WorkbookError);
}

TEST_F(WorkbookQueryTest, FailuresAreWorkbookErrors) {
    // An unknown sheet, a statement other than a whole-sheet select, and a missing file each
    // surface as WorkbookError. A failed open leaves the connection closed.
    EXPECT_THROW(open("sdo_both.xls", "select * from [pdo$]"), WorkbookError);
    EXPECT_THROW(open("sdo_both.xls", "delete from [sdo$]"), WorkbookError);
    EXPECT_THROW(open("absent.xls", "select * from [sdo$]"), WorkbookError);
    EXPECT_FALSE(access.connection.is_open());
    test::TempDir dir;
    // Plain comma-separated text under an `.xls` name is refused by open rather than read as rows.
    test::write_file(dir / "text.xls", "conf,IndexA\r\n16,0x2000\r\n");
    access.connection.set_connection_text(connection_text(dir / "text.xls"));
    EXPECT_THROW(access.connection.open(), WorkbookError);
    EXPECT_FALSE(access.connection.is_open());
}

// The walk every table shares, with a reader that notes what it was given.
class ImportWalkTest : public ::testing::Test {
  protected:
    // Each call starts a fresh `seen`, imports the file as the SDO table and records field 1 of
    // every record. When `seen` reaches `stop_at` entries the reader returns a RecordFault. With
    // the default 0 this never happens, because `seen` already holds one entry by the first check.
    ImportResult run(const std::string& file, std::size_t stop_at = 0) {
        seen.clear();
        return import_table(access, workbooks() / file, sdo_table(),
                            [&](const WorkbookQuery& record) {
                                record.field_text(7);  // the SDO table reads eight fields
                                seen.push_back(record.field_text(1));
                                if (seen.size() == stop_at) {
                                    return StopReason(RecordFault{{}, "no good"});
                                }
                                return StopReason();
                            });
    }
    WorkbookAccess access;
    std::vector<std::string> seen;
};

TEST_F(ImportWalkTest, HandsEveryRecordInSheetOrderAndClosesAfterwards) {
    ImportResult result = run("sdo_both.xls");
    EXPECT_EQ(result.status, ImportStatus::Completed);
    // Five sheet rows less the heading row give four records, handed over in sheet order.
    EXPECT_EQ(result.records_taken, 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"0x2000", "8192", "$2001", "x2002"}));
    EXPECT_FALSE(access.connection.is_open());
    EXPECT_FALSE(access.query.is_open());
}

// A CSV export of a list table has no heading line, and a spreadsheet keeps
// its first line as the sheet's first row: only a row that is a heading row
// is taken as the headings, anything else is the first record.
TEST_F(ImportWalkTest, TheFirstRowHoldsTheHeadingsOnlyWhenItIsAHeadingRow) {
    struct Case {
        const char* file;
        bool heading_row;
        std::vector<std::string> seen;
        // Each case gives the file, whether its first row was taken as headings, the field-1
        // values the reader saw, and the record numbers reported as skipped.
        std::vector<std::size_t> skipped;  // record numbers
    };
    const Case cases[] = {
        {"sdo_both.xls", true, {"0x2000", "8192", "$2001", "x2002"}, {}},
        {"sdo_data_first.xls", false, {"0x2000", "8193"}, {}},
        // A blank first row and headings after it are records to skip.
        {"sdo_blank_first.xls", false, {"0x2000"}, {1, 2}},
        // Headings holding a page code in the direction field, as an
        // exported sdo.csv saved by a spreadsheet.
        {"sdo_exported.xls", true, {"0x2000", "0x3000"}, {2, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportResult result = run(c.file);
        EXPECT_EQ(result.status, ImportStatus::Completed) << test::first_error(result.outcome);
        EXPECT_EQ(result.heading_row, c.heading_row);
        EXPECT_EQ(seen, c.seen);
        std::vector<std::size_t> skipped;
        for (const SkippedRecord& s : result.skipped) skipped.push_back(s.record);
        EXPECT_EQ(skipped, c.skipped);
        // sheet_row maps record numbers to sheet rows. With a heading row, record 1 sits on sheet
        // row 2; without one, on row 1.
        EXPECT_EQ(result.sheet_row(1), c.heading_row ? 2u : 1u);
    }
    // A first row the import cannot read is no heading row: the walk stops
    // there, naming the cell.
    const ImportResult refused = run("sdo_formula_first.xls");
    // A first row holding a formula is refused outright instead of being judged as headings or
    // data.
    EXPECT_EQ(refused.status, ImportStatus::RefusedCell);
    EXPECT_NE(test::first_error(refused.outcome).find("row 1, column B holds a formula"),
              std::string::npos)
        << test::first_error(refused.outcome);
}

TEST_F(ImportWalkTest, EndsAtTheFirstFailureAndSaysWhy) {
    struct Case {
        const char* file;
        std::size_t stop_at;
        ImportStatus status;
        std::size_t taken;
        const char* reason_part;
    };
    const Case cases[] = {
        {"sdo_upper.xls", 0, ImportStatus::Completed, 1, ""},
        {"sdo_suffix.xls", 0, ImportStatus::SheetMissing, 0, "sdo"},
        {"absent.xls", 0, ImportStatus::Unreadable, 0, "absent.xls"},
        {"sdo_both.xls", 2, ImportStatus::Stopped, 1, "record 2, line 3: no good"},
        {"sdo_narrow.xls", 0, ImportStatus::Stopped, 0, "record 1"},
    };
    for (const Case& c : cases) {
        // The connection is left open on purpose: the walk starts from a closed one.
        access.connection.set_connection_text(connection_text(workbooks() / "sdo_both.xls"));
        access.connection.open();
        ImportResult result = run(c.file, c.stop_at);
        EXPECT_EQ(result.status, c.status) << c.file;
        EXPECT_EQ(result.records_taken, c.taken) << c.file;
        EXPECT_NE(test::first_error(result.outcome).find(c.reason_part), std::string::npos)
            << test::first_error(result.outcome);
        // The connection ends closed after every outcome, whether completed, stopped, missing
        // sheet or unreadable file.
        EXPECT_FALSE(access.connection.is_open()) << c.file;
    }
}

// FreeXL reads before one of its buffers on this file (found by fuzzing); the
// reader runs in a child process, so the fault costs only the import.
TEST(WorkbookReader, AFileThatFaultsTheLibraryIsRefusedAndTheProgramGoesOn) {
    const std::filesystem::path file = std::filesystem::path(FENWARP_TEST_SOURCE_DIR) /
                                       "../fuzz/corpus/workbook/freexl_iconv_underflow.xls";
    // An absent file would also throw WorkbookError, so asserting the file exists keeps the next
    // check from passing for the wrong reason.
    ASSERT_TRUE(std::filesystem::exists(file));
    WorkbookConnection connection;
    connection.set_connection_text(connection_text(file));
    EXPECT_THROW(connection.open(), WorkbookError);
    EXPECT_FALSE(connection.is_open());
    // The same connection object can be opened again on a good workbook after the refused one.
    connection.set_connection_text(connection_text(workbooks() / "sdo_upper.xls"));
    connection.open();
    EXPECT_EQ(connection.table_names(), std::vector<std::string>{"SDO$"});
}

TEST(WorkbookReader, AReaderThatRunsOutOfTimeIsGivenUp) {
    // A zero time limit gives up before the read finishes and throws. The call without a limit
    // reads the sheet, with cells keyed by a row and column pair.
    EXPECT_THROW(read_xls(workbooks() / "sdo_full.xls", std::chrono::milliseconds(0)),
                 WorkbookError);
    EXPECT_EQ(read_xls(workbooks() / "sdo_upper.xls").sheets.at(0).cells.at({1, 1}), "0x2100");
}

}  // namespace
}  // namespace fenwarp
