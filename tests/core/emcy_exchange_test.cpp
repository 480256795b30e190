// The EMCY translation table's CSV export, workbook import and bank records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/emcy_workbooks.h"
#include "bank_test_project.h"
#include "core/banks/bank_compiler.h"
#include "core/documents/emcy/emcy_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/error.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Texts = std::vector<std::string>;
using Fields = std::array<std::string, TClEmcy::text_field_count>;

// Built on first call and shared by every test in the file, so the fixture workbooks are made only
// once.
const test::EmcyWorkbooks& workbooks() {
    static const test::EmcyWorkbooks made;
    return made;
}

// Fills the direction's page inputs as a user would type them, then presses New. The assertion
// ends only this helper, not the calling test, because ASSERT_EQ in a void function just returns.
void add(EmcyEditor& editor, int direction, const Fields& fields, bool enable, int alias) {
    MessageRecorder messages;
    EmcyPage& page = editor.page(direction);
    page.inputs = fields;
    page.enable = enable;
    page.alias = alias;
    ASSERT_EQ(editor.new_entry(direction, messages), EntryEdit::Stored);
}

// Only the first text is the id. Every other text is "0", so the entry carries plain numbers and
// nothing else.
Fields id_only(const std::string& id) {
    Fields fields;
    fields.fill("0");
    fields[0] = id;
    return fields;
}

TEST(EmcyExportTest, OneLinePerEntryInListOrderWithoutHeading) {
    test::TempDir dir;
    EmcyEditor editor;
    add(editor, 0, id_only("5"), true, 0);
    add(editor, 0, id_only("3"), false, 3);
    // The empty texts are written as 0 in the file. "a,b" is written in quotes because it holds
    // the separator.
    add(editor, 1, {"0x10", "0x8130", "a,b", "", "", "", "", "", "", "", "9"}, true, 4);
    editor.export_csv(dir.path());
    // Entries are written one line each, direction 0 entries before direction 1 and each list in
    // its order. Every line ends in a trailing comma and CRLF, and there is no heading line.
    EXPECT_EQ(test::read_file(dir / "emcydef.csv"),
              "5,0,0,0,0,0,0,0,0,0,0,1,\r\n"
              "3,0,0,0,0,0,0,0,0,0,0,6,\r\n"
              "0x10,0x8130,\"a,b\",0,0,0,0,0,0,0,9,41,\r\n");
    // A target directory that does not exist is reported by throwing Error.
    EXPECT_THROW(editor.export_csv(dir / "missing"), Error);
}

TEST(EmcyExportTest, AnEmptyTableGivesAnEmptyFile) {
    test::TempDir dir;
    EmcyEditor editor;
    editor.export_csv(dir.path());
    EXPECT_EQ(test::read_file(dir / "emcydef.csv"), "");
}

class EmcyImportTest : public ::testing::Test {
  protected:
    // Reads a fixture workbook by name. `access` is a member so that a test can check its
    // connection afterwards.
    ImportResult import(const std::string& file) {
        return editor.import_workbook(workbooks() / file, access);
    }
    // Something on both pages for the import to clear or to keep.
    void fill_some() {
        // Resets first, so each case of a loop starts from the same two old entries, one per page.
        editor.reset();
        add(editor, 0, id_only("old0"), false, 0);
        add(editor, 1, id_only("old1"), false, 0);
    }
    EmcyEditor editor;
    WorkbookAccess access;
};

TEST_F(EmcyImportTest, RecordsGoToTheListOfTheirDirectionAndEachFirstIsShown) {
    fill_some();
    const ImportResult result = import("emcy_both.xls");
    EXPECT_EQ(result.status, ImportStatus::Completed) << result.reason;
    // Five records are taken: three go to direction 0 and two to direction 1, as the item lists
    // below show.
    EXPECT_EQ(result.records_taken, 5u);
    const EmcyPage& can0 = editor.page(0);
    const EmcyPage& can1 = editor.page(1);
    // items holds the first text of each entry, so the second Can0 record, whose id cell is empty,
    // shows an empty item.
    EXPECT_EQ(can0.items, (Texts{"5", "", "7"}));
    EXPECT_EQ(can1.items, (Texts{"0x10", "abc"}));
    // Empty cells give empty texts, not "0"; numbers read as a spreadsheet
    // shows them.
    EXPECT_EQ(can0.list[1].fields, Fields{});
    EXPECT_EQ(can0.list[1].alias_sel, 3);
    EXPECT_EQ(can1.list[0].fields,
              (Fields{"0x10", "0x8130", "255", "", "1.5", "0", "0", "0xFFFF", "0", "0", "0"}));
    EXPECT_TRUE(can1.list[0].enable);
    EXPECT_EQ(can1.list[1].alias_sel, 4);
    EXPECT_TRUE(can0.list[2].enable);  // 65: bit 6 means nothing
    // After an import the first entry of each page is selected and its texts are copied into the
    // inputs.
    EXPECT_EQ(can0.selected, 0u);
    EXPECT_EQ(can0.inputs[0], "5");
    EXPECT_EQ(can1.selected, 0u);
    EXPECT_EQ(can1.inputs[1], "0x8130");
    EXPECT_EQ(can1.alias, 0);
    // The workbook connection is closed once the import returns, whatever its outcome.
    EXPECT_FALSE(access.connection.is_open());
}

TEST_F(EmcyImportTest, AStopKeepsTheRecordsBeforeItAndNoRecordKeepsTheOldLists) {
    struct Case {
        const char* file;
        ImportStatus status;
        Texts can0;
        Texts can1;
    };
    // A Stopped import keeps the records taken before the bad one, so emcy_stop keeps one per
    // page. When not even the first record is taken, or the sheet or file cannot be used, the old
    // entries stay.
    const Case cases[] = {
        {"emcy_stop.xls", ImportStatus::Stopped, {"1"}, {"2"}},
        {"emcy_empty_bypass.xls", ImportStatus::Stopped, {"1"}, {}},
        {"emcy_first_bad.xls", ImportStatus::Stopped, {"old0"}, {"old1"}},
        {"emcy_narrow.xls", ImportStatus::Stopped, {"old0"}, {"old1"}},
        {"emcy_suffix.xls", ImportStatus::SheetMissing, {"old0"}, {"old1"}},
        {"absent.xls", ImportStatus::Unreadable, {"old0"}, {"old1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fill_some();
        EXPECT_EQ(import(c.file).status, c.status);
        EXPECT_EQ(editor.page(0).items, c.can0);
        EXPECT_EQ(editor.page(1).items, c.can1);
        // The entry lists are compared by size too, so list and items are shown to stay in step.
        EXPECT_EQ(editor.page(0).list.size(), c.can0.size());
        EXPECT_EQ(editor.page(1).list.size(), c.can1.size());
        EXPECT_FALSE(access.connection.is_open());
    }
    fill_some();
    // The reason of a stop starts with the record it stopped at.
    EXPECT_EQ(import("emcy_stop.xls").reason.find("record 3"), 0u);
}

// The records an editor-saved document compiles to are those the compiler
// packs for the same entries written by hand.
TEST(EmcyBankTest, AnEditorSavedDocumentCompilesToTheExpectedRecords) {
    // A project with the default pargen, so compile_banks has a whole project to read.
    test::BankProject project;
    project.write("pargen.xml", test::default_pargen());
    EmcyEditor editor;
    add(editor, 1, {"9", "1", "2", "3", "4", "5", "6", "7", "8", "0x1234", "10"}, false, 8);
    add(editor, 0,
        {"7", "0x8130", "0x5A", "0x0102", "0x0304", "5", "0xFFFF", "0xFF", "0", "0", "0"}, true, 1);
    add(editor, 0, id_only("2"), false, 0);
    editor.save_document(project.path() / "emcydef.xml");

    BankImages images;
    MessageRecorder messages;
    // read_project reads the saved XML from disk, so the bytes come from the document and not from
    // the editor's memory.
    const CompileOutcome outcome = compile_banks(read_project(project.path()), images);
    using Bytes = std::vector<std::uint8_t>;
    // Records are 18 bytes each in bank 2. The id 2 entry, added after id 7, is packed first. Both
    // direction 0 records come before the direction 1 record at offset 36.
    EXPECT_EQ(test::bytes_at(images.bank(2), 0, 18),
              (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Traced from the three records: the eleven texts take 1, 2, 1, 2, 2, 1, 2, 1, 2, 2 and 1
    // bytes, high byte first. So 0x8130 gives 0x81 then 0x30, 0xFFFF gives two 0xFF, and one more
    // byte ends the record.
    EXPECT_EQ(test::bytes_at(images.bank(2), 18, 18),
              (Bytes{7, 0x81, 0x30, 0x5A, 0x01, 0x02, 0x03, 0x04, 5, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                     0, 3}));
    EXPECT_EQ(test::bytes_at(images.bank(2), 36, 18),
              (Bytes{9, 0, 1, 2, 0, 3, 0, 4, 5, 0, 6, 7, 0, 8, 0x12, 0x34, 10, 48}));
    // The directory gives the count of each direction and where the second starts: 36 = 2 records
    // × 18 bytes.
    EXPECT_EQ(outcome.directory[emcy_table()].first_count, 2);
    EXPECT_EQ(outcome.directory[emcy_table()].second_offset, 36);
    EXPECT_EQ(outcome.directory[emcy_table()].second_count, 1);
}

}  // namespace
}  // namespace fenwarp
