#include "core/documents/workbook/xls_reader.h"

#include <gtest/gtest.h>

#include "core/documents/workbook/workbook_error.h"
#include "core/input_file.h"

namespace fenwarp {
namespace {

// A damaged .xls (found by fuzzing) whose one formula record lies at row 259
// of a sheet of three rows: nothing is read there, so nothing is refused there.
TEST(XlsReaderTest, AFormulaOutsideTheSheetIsNoCellOfIt) {
    const std::filesystem::path file = std::filesystem::path(FENWARP_TEST_SOURCE_DIR) /
                                       "fixtures/workbooks/formula_outside_sheet.xls";
    const WorkbookFile workbook{file, *read_regular_file(file, input_limits::workbook)};
    const WorkbookData data = XlsReader().read(workbook);
    ASSERT_EQ(data.sheets.size(), 1u);
    const SheetData& sheet = data.sheets[0];
    EXPECT_EQ(sheet.size.rows, 3u);
    EXPECT_EQ(sheet.size.columns, 8u);
    EXPECT_EQ(sheet.cells.size(), 23u);
    for (const auto* cells : {&sheet.cells, &sheet.refused}) {
        for (const auto& [at, text] : *cells) {
            EXPECT_LT(at.first, sheet.size.rows) << text;
            EXPECT_LT(at.second, sheet.size.columns) << text;
        }
    }
}

// A sheet whose area holds more cells than a workbook may (one far cell
// makes it so) is refused before its cells are asked for, at the same limit
// as the other formats; one just under the limit is read.
TEST(XlsReaderTest, ASheetSpanningMoreThanTheCellLimitIsRefused) {
    const std::filesystem::path folder =
        std::filesystem::path(FENWARP_TEST_SOURCE_DIR) / "fixtures/workbooks";
    const auto read = [&](const char* name) {
        const WorkbookFile workbook{folder / name,
                                    *read_regular_file(folder / name, input_limits::workbook)};
        return XlsReader().read(workbook);
    };
    const WorkbookData under = read("span_999936_cells.xls");
    ASSERT_EQ(under.sheets.size(), 1u);
    EXPECT_EQ(under.sheets[0].size.rows * under.sheets[0].size.columns, 999936u);
    try {
        read("span_1000192_cells.xls");
        ADD_FAILURE() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 1000000 cells"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace fenwarp
