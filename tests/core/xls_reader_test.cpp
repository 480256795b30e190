#include "core/documents/workbook/xls_reader.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fenwarp
