// Repeated rows and cells of an .ods sheet: the limits of a sheet are checked
// before a repeat is expanded, and no repeat, however large, moves the place
// back to the top of the sheet.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "core/documents/workbook/ods_reader.h"
#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/workbook_reader.h"

namespace fenwarp {
namespace {

// An .ods container of one content.xml, compressed as a spreadsheet writes it.
std::string ods_bytes(const std::string& content) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    for (const auto* entry : {&mimetype, &content}) {
        zip_source_t* data = zip_source_buffer(archive, entry->data(), entry->size(), 0);
        zip_file_add(archive, entry == &mimetype ? "mimetype" : "content.xml", data, 0);
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_stat_t stat;
    zip_source_stat(buffer, &stat);
    std::string bytes(stat.size, '\0');
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

std::string sheet(const std::string& rows) {
    return "<office:document-content><office:body><office:spreadsheet>"
           "<table:table table:name=\"sdo\">" +
           rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

std::string row(const std::string& cells, const std::string& repeated = "") {
    return "<table:table-row" +
           (repeated.empty() ? "" : " table:number-rows-repeated=\"" + repeated + "\"") + ">" +
           cells + "</table:table-row>";
}

std::string text_cell(const std::string& text, const std::string& repeated = "") {
    return "<table:table-cell office:value-type=\"string\"" +
           (repeated.empty() ? "" : " table:number-columns-repeated=\"" + repeated + "\"") +
           "><text:p>" + text + "</text:p></table:table-cell>";
}

std::string empty_cells(std::size_t count) {
    std::string cells;
    for (std::size_t i = 0; i < count; ++i) cells += "<table:table-cell/>";
    return cells;
}

WorkbookData read_ods(const std::string& content) {
    return OdsReader().read(WorkbookFile{"test.ods", ods_bytes(content)});
}

std::string refusal_of(const std::string& content) {
    try {
        read_ods(content);
    } catch (const WorkbookError& e) {
        return e.what();
    }
    return "";
}

// A file of about a kilobyte: one row of 16,000 cells, one of them with a
// value, repeated 1,048,000 times. It is refused as soon as the row is read,
// not after a million rows of sixteen thousand cells have been walked.
TEST(OdsRepeats, ARowRepeatedPastTheCellLimitIsRefusedBeforeItIsExpanded) {
    const std::string kilobyte_file = sheet(row(text_cell("x") + empty_cells(15999), "1048000"));
    EXPECT_EQ(refusal_of(kilobyte_file),
              "The workbook holds more than 1000000 cells (sheet sdo, row 1 repeated 1048000 "
              "times)");
    // Within the limit, every repeated row holds the cells.
    const WorkbookData kept =
        read_ods(sheet(row(text_cell("a", "2") + "<table:table-cell/>" + text_cell("b")) +
                       row(text_cell("c"), "3")));
    const SheetData& s = kept.sheets.at(0);
    EXPECT_EQ(s.cells.size(), 6u);
    EXPECT_EQ(s.cells.at({0, 1}), "a");
    EXPECT_EQ(s.cells.at({0, 3}), "b");
    EXPECT_EQ(s.cells.at({3, 0}), "c");
    EXPECT_EQ(s.size.rows, 4u);
    EXPECT_EQ(s.size.columns, 4u);
    // Just within the cell limit, and one row more.
    EXPECT_EQ(read_ods(sheet(row(text_cell("v"), "1000000"))).sheets.at(0).cells.size(), 1000000u);
    EXPECT_NE(refusal_of(sheet(row(text_cell("v"), "1000001"))).find("more than 1000000 cells"),
              std::string::npos);
}

// Empty rows and cells repeated to the largest count a file can write: the
// place saturates past the sheet's end and a value after them is refused,
// never put back at the top of the sheet.
TEST(OdsRepeats, NoRepeatMovesThePlaceBackToTheTopOfTheSheet) {
    const std::string beyond = "Sheet sdo has a cell beyond row 1048576 or column 16384";
    const std::string largest = "18446744073709551615";
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"rows", sheet(row(empty_cells(1), largest) + row(text_cell("x")))},
        {"rows in two repeats", sheet(row(empty_cells(1), "18446744073709551000") +
                                      row(empty_cells(1), "1000") + row(text_cell("x")))},
        {"cells", sheet(row("<table:table-cell table:number-columns-repeated=\"" + largest +
                            "\"/>" + text_cell("x")))},
        {"a valued cell", sheet(row(text_cell("x", largest)))},
        {"one row past the last", sheet(row(empty_cells(1), "1048576") + row(text_cell("x")))},
        {"one column past the last", sheet(row(text_cell("x", "16385")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal_of(c.content), beyond);
    }
    // The last row and the last column still hold a value.
    const WorkbookData edge =
        read_ods(sheet(row(empty_cells(1), "1048575") + row(empty_cells(16383) + text_cell("x"))));
    EXPECT_EQ(edge.sheets.at(0).cells.at({1048575, 16383}), "x");
}

}  // namespace
}  // namespace fenwarp
