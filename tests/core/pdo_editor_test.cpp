// The PDO translation table: load, save order, CSV export and workbook import.
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/table/table_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/workbook_fixtures.h"
#include "bank_test_project.h"
#include "core/banks/bank_compiler.h"
#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/xml_document.h"
#include "core/error.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Row = std::vector<std::string>;

// Columns 1 to 5 of a grid row: cobid, id_dev_orig, translate, posind, n_tpdo.
Row row_of(const TextGrid& grid, std::size_t row) {
    // Column 0 holds the row number, so copying starts at column 1; on row 0 this yields the
    // heading names.
    Row cells;
    for (std::size_t c = 1; c < grid.columns(); ++c) cells.push_back(grid.cell(row, c));
    return cells;
}

void fill_row(TextGrid& grid, std::size_t row, const Row& cells) {
    // Cells go into columns 1 onward; a row given fewer than five cells leaves the rest as they
    // were.
    for (std::size_t c = 0; c < cells.size(); ++c) grid.set_cell(row, c + 1, cells[c]);
}

std::string xml_row(const std::string& cobid, const std::string& en_bypass,
                    const std::string& id = "1") {
    // posind and n_tpdo are fixed at 4 and 5; for example xml_row("0x181", "2") gives a row with
    // cobid 0x181, id_dev_orig 1 and en_bypass 2.
    return "<row cobid=\"" + cobid + "\" id_dev_orig=\"" + id + "\" en_bypass=\"" + en_bypass +
           "\" posind=\"4\" n_tpdo=\"5\"/>";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CRLF; text after the last CRLF is not returned, so a line counts only when it is
    // terminated.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class PdoEditorTest : public ::testing::Test {
  protected:
    // Each load reads a freshly written file, so one test can feed several documents to the same
    // editor.
    LoadResult load(const std::string& xml) {
        test::write_file(file, xml);
        return editor.load(file);
    }
    // The cobid and en_bypass of each saved row, in document order.
    std::vector<std::string> saved() {
        // Saving first, then reading the file back, gives the order the save chose rather than the
        // grid's.
        EXPECT_TRUE(editor.save_document(file).done);
        std::vector<std::string> rows;
        const XmlDocument document = XmlDocument::load(file);
        for (const XmlElement& row : document.root().children()) {
            rows.push_back(row.attribute("cobid") + "/" + row.attribute("en_bypass"));
        }
        return rows;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "rpdodef.xml";
    PdoEditor editor;
    MessageRecorder messages;
};

TEST_F(PdoEditorTest, ResetLaysOutTenRowsUnderTheHeadingRow) {
    for (const TextGrid* grid : {&editor.sga, &editor.sgb}) {
        // A heading row and ten data rows, and a row-number column beside the five data columns.
        ASSERT_EQ(grid->rows(), 11u);
        ASSERT_EQ(grid->columns(), 6u);
        EXPECT_EQ(row_of(*grid, 0), (Row{"cobid", "id_dev_orig", "en_bypass", "posind", "n_tpdo"}));
        EXPECT_EQ(grid->cell(0, 0), "N");
        EXPECT_EQ(grid->cell(1, 0), "0");
        EXPECT_EQ(grid->cell(10, 0), "9");
    }
}

TEST_F(PdoEditorTest, EachRowGoesToThePageOfBit1WithTheTranslateFlagOfBit0) {
    // en_bypass bit 1 picks the page and bit 0 the translate flag: 2 is sga with 0, 3 is sga with
    // 1, 0 is sgb with 0. Rows fill each page from the top in document order, so 0x182 lands below
    // 0x181 though it came third.
    const LoadResult result = load("<rpdodef>" + xml_row("0x181", "2") + xml_row("0x201", "0") +
                                   xml_row("0x182", "3") + "</rpdodef>");
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_TRUE(result.outcome.warnings.empty());
    EXPECT_EQ(row_of(editor.sga, 1), (Row{"0x181", "1", "0", "4", "5"}));
    EXPECT_EQ(row_of(editor.sga, 2), (Row{"0x182", "1", "1", "4", "5"}));
    EXPECT_EQ(row_of(editor.sgb, 1), (Row{"0x201", "1", "0", "4", "5"}));
    EXPECT_EQ(row_of(editor.sgb, 2), Row(5, ""));
}

TEST_F(PdoEditorTest, LoadFailuresSayWhyAndKeepTheRowsBefore) {
    struct Case {
        const char* xml;
        const char* message;
        const char* a1;
    };
    const std::string good = xml_row("0x181", "2");
    const std::string cases_xml[] = {
        "<rpdodef>" + good + "<row cobid=\"1\" en_bypass=\"2\"/></rpdodef>",
        "<rpdodef>" + good + xml_row("0x182", "two") + "</rpdodef>",
        "<rpdodef>" + good + "<row",
    };
    // The first two documents fail on record 2 after record 1 was placed, so row 1 holds 0x181 and
    // row 2 stays empty; the third does not parse and row 1 ends up empty.
    const char* expected_a1[] = {"0x181", "0x181", ""};
    const Place places[] = {reading::missing_attribute("rpdodef.xml", 2, "id_dev_orig").place,
                            reading::not_a_number("rpdodef.xml", 2, "en_bypass", "two").place,
                            Place{"rpdodef.xml"}};
    for (int i = 0; i < 3; ++i) {
        const Outcome loaded = load(cases_xml[i]).outcome;
        EXPECT_FALSE(loaded.done) << i;
        EXPECT_EQ(test::all_headlines(loaded),
                  std::vector<std::string>{document_messages::read_error})
            << i;
        EXPECT_EQ(loaded.errors.at(0).place.document, "rpdodef.xml") << i;
        // The malformed document's expected place has record 0 and only its document is compared.
        if (places[i].record != 0) {
            EXPECT_EQ(loaded.errors.at(0).place, places[i]) << i;
        }
        EXPECT_EQ(editor.sga.cell(1, 1), expected_a1[i]) << i;
        EXPECT_EQ(editor.sga.cell(2, 1), "") << i;
    }
    std::filesystem::remove(file);
    // A missing file is still done, with a not_found headline, and leaves the grid empty.
    const Outcome missing = editor.load(file).outcome;
    EXPECT_TRUE(missing.done);
    EXPECT_EQ(test::all_headlines(missing), std::vector<std::string>{document_messages::not_found});
    EXPECT_EQ(editor.sga.cell(1, 1), "");
}

TEST_F(PdoEditorTest, MoreThanTenRowsOfOneDirectionKeepTheFirstTenAndSaySo) {
    std::string xml = "<rpdodef>";
    // std::to_string gives decimal cobids: 385 to 396, all with en_bypass 0, so all twelve go to
    // sgb.
    for (int i = 0; i < 12; ++i) xml += xml_row(std::to_string(0x181 + i), "0");
    xml += xml_row("0x181", "2") + "</rpdodef>";
    const LoadResult result = load(xml);
    // Ten of the twelve fit on sgb and the final row goes to sga: 11 loaded, 2 dropped.
    EXPECT_EQ(result.records, 11u);
    EXPECT_EQ(result.dropped, 2u);
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_EQ(test::shown(result.outcome),
              std::vector<std::string>{"Too many rows in file XML: rpdodef.xml: each page holds "
                                       "10; 2 rows could not be loaded, and OK will drop them "
                                       "from the document"});
    // left_out keeps the count of dropped rows after loading, the number the message says OK will
    // drop.
    EXPECT_EQ(editor.left_out(), 2u);
    // Row 10 of sgb holds the tenth row, 0x181 + 9, which is 394.
    EXPECT_EQ(editor.sgb.cell(10, 1), std::to_string(0x181 + 9));
    EXPECT_EQ(editor.sga.cell(1, 1), "0x181");
}

TEST_F(PdoEditorTest, SaveOrdersByCobidWithEqualCobidsInReverseGridOrder) {
    // Translate 1 saves as en_bypass 3 on sga and 1 on sgb; translate 0 on sga saves as 2. In the
    // expected result "yes" saves as 2, like 0.
    fill_row(editor.sga, 1, {"0x181", "1", "1", "0", "0"});
    fill_row(editor.sga, 2, {"0x180", "2", "0", "0", "0"});
    fill_row(editor.sga, 3, {"384", "3", "yes", "0", "0"});
    fill_row(editor.sgb, 1, {"0x201", "4", "1"});
    fill_row(editor.sgb, 3, {"0x100", "5", "1"});  // below an empty cobid: not saved
    // 384 and 0x180 are the same number, so they tie; the one in grid row 3 is saved before the
    // one in row 2, then 0x181 and 0x201.
    EXPECT_EQ(saved(), (std::vector<std::string>{"384/2", "0x180/2", "0x181/3", "0x201/1"}));
    const XmlDocument document = XmlDocument::load(file);
    // The first saved row is the one from sga row 3, whose id_dev_orig is 3.
    EXPECT_EQ(document.root().child(0).attribute("id_dev_orig"), "3");
}

TEST_F(PdoEditorTest, CobidsAboveTheCeilingTakeTheirPlaceAndEveryRowIsWrittenOnce) {
    const char* cobids[] = {"0x40000181", "0x181", "0x999999", "0x80000181", "0x9999A0", "0x181"};
    // Each row's id_dev_orig is its index 0 to 5, so the saved ids show where each cobid went.
    for (std::size_t r = 0; r < 6; ++r) fill_row(editor.sgb, r + 1, {cobids[r], std::to_string(r)});
    EXPECT_TRUE(editor.save_document(file).done);
    std::vector<std::string> order;
    const XmlDocument document = XmlDocument::load(file);
    for (const XmlElement& row : document.root().children()) {
        order.push_back(row.attribute("id_dev_orig"));
    }
    // 0x80000181 (id 3) comes first and 0x40000181 (id 0) last; between them the two 0x181 rows in
    // reverse grid order (5 before 1), then 0x999999 and 0x9999A0. All six ids appear once.
    EXPECT_EQ(order, (std::vector<std::string>{"3", "5", "1", "2", "4", "0"}));
}

TEST_F(PdoEditorTest, ACobidThatDoesNotConvertEndsTheSaveNamingIt) {
    test::write_file(file, "<rpdodef/>");
    fill_row(editor.sga, 1, {"0x181"});
    fill_row(editor.sga, 2, {"0x18g"});
    // The row in grid row 2 is named "row 1 of sga" in the message; the save stops before touching
    // the file.
    const Outcome saved = editor.save_document(file);
    EXPECT_FALSE(saved.done);
    EXPECT_EQ(test::shown(saved),
              std::vector<std::string>{
                  "rpdodef.xml, cobid: row 1 of sga: '0x18g' is not a valid integer value"});
    EXPECT_EQ(test::read_file(file), "<rpdodef/>");
    // The bad text stays in the cell so it can be corrected.
    EXPECT_EQ(editor.sga.cell(2, 1), "0x18g");
}

TEST_F(PdoEditorTest, AnEmptyTableExports22LinesWithTheDirectionCodes) {
    // An empty table still exports both pages: per page a heading and ten rows, 11 lines each.
    EXPECT_TRUE(editor.export_csv(dir.path()).done);
    std::vector<std::string> lines = lines_of(test::read_file(dir / "rpdodef.csv"));
    ASSERT_EQ(lines.size(), 22u);
    // The third column holds a direction code instead of en_bypass: 00 for sga, 10 for sgb; each
    // line ends with a comma.
    EXPECT_EQ(lines[0], "cobid,id_dev_orig,00,posind,n_tpdo,");
    EXPECT_EQ(lines[1], ",,00,,,");
    EXPECT_EQ(lines[11], "cobid,id_dev_orig,10,posind,n_tpdo,");
    EXPECT_EQ(lines[21], ",,10,,,");
    fill_row(editor.sga, 1, {"0x181", "1", "1", "2", "3"});
    fill_row(editor.sgb, 10, {"0x201", "1", "1"});
    EXPECT_TRUE(editor.export_csv(dir.path()).done);
    lines = lines_of(test::read_file(dir / "rpdodef.csv"));
    // The translate flag sets the code's second digit: sga with 1 gives 01 and sgb row 10 with 1
    // gives 11.
    EXPECT_EQ(lines[1], "0x181,1,01,2,3,");
    EXPECT_EQ(lines[21], "0x201,1,11,,,");
}

TEST_F(PdoEditorTest, ASavedTableCompilesToTheBank2OfTheDocumentItsOrderDescribes) {
    // By the rule traced above, these save as en_bypass 3, 2 and 1: the same rows by_hand lists in
    // cobid order.
    fill_row(editor.sga, 1, {"0x182", "3", "1", "1", "2"});
    fill_row(editor.sga, 2, {"0x181", "3", "0", "1", "2"});
    fill_row(editor.sgb, 1, {"0x201", "3", "1", "1", "2"});
    test::BankProject by_editor, by_hand;
    for (const test::BankProject* project : {&by_editor, &by_hand}) {
        project->write("pargen.xml", test::default_pargen());
        project->table("sdo", {});
        project->table("sdopdo", {});
        project->table("emcydef", {});
        project->table("emcyword", {});
    }
    EXPECT_TRUE(editor.save_document(by_editor.path() / "rpdodef.xml").done);
    by_hand.table("rpdodef", {test::pdo_row("0x181", "2"), test::pdo_row("0x182", "3"),
                              test::pdo_row("0x201", "1")});
    BankImages editor_banks, hand_banks;
    MessageRecorder quiet;
    ASSERT_TRUE(compile_banks(read_project(by_editor.path()), editor_banks).complete());
    ASSERT_TRUE(compile_banks(read_project(by_hand.path()), hand_banks).complete());
    // Bank 2 compiled from the editor's file must equal the one from the hand-written table.
    EXPECT_TRUE(editor_banks.bank(2) == hand_banks.bank(2));
    EXPECT_TRUE(quiet.texts.empty());
}

class PdoImportTest : public PdoEditorTest {
  protected:
    ImportResult import(const std::string& name) {
        // The workbook comes from the fixture set; access is shared by every import in a test.
        return editor.import_workbook(workbooks / name, access);
    }
    test::TestWorkbooks workbooks;
    WorkbookAccess access;
};

TEST_F(PdoImportTest, TheThirdColumnGivesPageAndTranslateFlag) {
    // A row placed before the import; expecting it empty afterward shows the import replaces the
    // grids rather than adding to them.
    fill_row(editor.sga, 5, {"old", "old", "1", "old", "old"});
    const ImportResult result = import("rpdodef.xls");
    EXPECT_EQ(result.status, ImportStatus::Completed);
    // Three records are placed and two are skipped.
    EXPECT_EQ(result.records_taken, 3u);
    EXPECT_EQ(result.skipped.size(), 2u);
    EXPECT_EQ(row_of(editor.sgb, 1), (Row{"0x181", "1", "1", "2", "3"}));
    EXPECT_EQ(row_of(editor.sga, 1), (Row{"384", "2", "0", "0", "1"}));
    EXPECT_EQ(row_of(editor.sga, 2), (Row{"0x201", "3", "1", "1", "1"}));
    EXPECT_EQ(row_of(editor.sga, 5), Row(5, ""));
    EXPECT_EQ(row_of(editor.sgb, 2), Row(5, ""));
}

TEST_F(PdoImportTest, AFullPageOrACodeThatDoesNotConvertStopsTheImport) {
    ImportResult full = import("rpdodef_full.xls");
    EXPECT_EQ(full.status, ImportStatus::Stopped);
    EXPECT_EQ(full.records_taken, 10u);
    // The full workbook stops at record 11 with ten rows already taken; sga row 10 holds 0x180 +
    // 9, written as 393.
    EXPECT_EQ(full.outcome.errors.at(0).place.record, 11u) << test::first_error(full.outcome);
    EXPECT_EQ(editor.sga.cell(10, 1), std::to_string(0x180 + 9));

    ImportResult bad = import("rpdodef_bad.xls");
    EXPECT_EQ(bad.status, ImportStatus::Stopped);
    ASSERT_EQ(bad.outcome.errors.size(), 1u);
    EXPECT_EQ(bad.outcome.errors[0].place.field, "en_bypass");
    EXPECT_EQ(bad.outcome.errors[0].reason, "\"x\" is not a number");
    // The bad workbook keeps the row before the one that failed and stops there, so row 2 stays
    // empty.
    EXPECT_EQ(row_of(editor.sga, 1), (Row{"0x181", "1", "1", "0", "0"}));
    EXPECT_EQ(row_of(editor.sga, 2), Row(5, ""));
}

}  // namespace
}  // namespace fenwarp
