// Editing the grid tables: cells, rows, the clipboard, the gaps OK asks about,
// and Find; every change undone and redone back to the same document bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/table/tsv_text.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Row = std::vector<std::string>;

void fill(GridTableEditor& editor, int direction, std::size_t row, const Row& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
        editor.page(direction).set_cell(row + 1, c + 1, cells[c]);
}

Row cells(const GridTableEditor& editor, int direction, std::size_t row) {
    Row out;
    const TextGrid& grid = editor.page(direction);
    for (std::size_t c = 1; c < grid.columns(); ++c) out.push_back(grid.cell(row + 1, c));
    return out;
}

std::string saved(const GridTableEditor& editor, const std::filesystem::path& file) {
    const Outcome outcome = editor.save_document(file);
    EXPECT_TRUE(outcome.done) << test::first_error(outcome);
    return test::read_file(file);
}

// Three SDO rows on each page, in grid order 0x2003, 0x2001, 0x2002.
void fill_sdo(SdoEditor& editor) {
    for (int d = 0; d < 2; ++d) {
        fill(editor, d, 0, {"1", "0x2003", "1", "5", "0x6000", "1", "2", "speed"});
        fill(editor, d, 1, {"0", "0x2001", "0", "6", "0x6001", "0", "1", "torque"});
        fill(editor, d, 2, {"1", "0x2002", "2", "7", "0x6002", "2", "4", "Limit"});
    }
}

void fill_pdo(PdoEditor& editor) {
    for (int d = 0; d < 2; ++d) {
        fill(editor, d, 0, {"0x181", "1", "1", "0", "1"});
        fill(editor, d, 1, {"0x182", "2", "0", "1", "2"});
        fill(editor, d, 2, {"0x283", "3", "1", "2", "3"});
    }
}

struct Operation {
    const char* name;
    std::function<bool(GridTableEditor&)> apply;
};

// Each operation changes the document; undo gives back its bytes, redo the
// changed ones.
void check_round_trips(GridTableEditor& editor, const std::vector<Operation>& operations) {
    test::TempDir dir;
    const auto file = dir / editor.table().document;
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        const std::string before = saved(editor, file);
        ASSERT_TRUE(op.apply(editor));
        const std::string after = saved(editor, file);
        EXPECT_NE(after, before);
        EXPECT_TRUE(editor.can_undo());
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(saved(editor, file), before);
        ASSERT_TRUE(editor.redo());
        EXPECT_EQ(saved(editor, file), after);
        // The next operation starts from this state: undo it so each starts
        // from the filled table.
        ASSERT_TRUE(editor.undo());
    }
}

std::vector<Operation> common_operations(const std::string& pasted) {
    return {
        {"set a cell", [](GridTableEditor& e) { return e.set_cell(0, 1, 2, "0x3000"); }},
        {"clear a range",
         [](GridTableEditor& e) {
             return e.clear_cells(1, {0, 1, 2, 3});
         }},
        {"insert a row above the first",
         [](GridTableEditor& e) {
             return e.insert_row(0, 0) && e.set_cell(0, 0, 1, "1") && e.undo() && e.undo() &&
                    e.redo();
         }},
        {"delete a row", [](GridTableEditor& e) { return e.delete_rows(0, 1, 1); }},
        {"delete every row", [](GridTableEditor& e) { return e.delete_rows(1, 0, 3); }},
        // A save orders the rows, so only a move that opens a gap shows in the
        // document.
        {"move the empty row up", [](GridTableEditor& e) { return e.move_rows(0, 3, 1, true); }},
        {"move two rows down", [](GridTableEditor& e) { return e.move_rows(1, 1, 2, false); }},
        {"paste a block", [pasted](GridTableEditor& e) { return e.paste(0, 1, 1, pasted, false); }},
    };
}

TEST(GridEditing, SdoOperationsUndoAndRedoToTheSameBytes) {
    SdoEditor editor;
    fill_sdo(editor);
    check_round_trips(editor, common_operations("1\t0x2100\t1\t9\t0x6100\t1\t2\tfrom a "
                                                "sheet\n0\t0x2101\t0\n"));
}

TEST(GridEditing, PdoOperationsUndoAndRedoToTheSameBytes) {
    PdoEditor editor;
    fill_pdo(editor);
    check_round_trips(editor, common_operations("0x381\t4\t1\n0x382\t5\t0\t3\t4\n"));
}

TEST(GridEditing, RowOperationsKeepTheRowNumbersAndRefuseAtTheEdges) {
    PdoEditor editor;
    fill_pdo(editor);
    ASSERT_TRUE(editor.insert_row(0, 1));
    EXPECT_EQ(cells(editor, 0, 1), (Row{"", "", "", "", ""}));
    EXPECT_EQ(cells(editor, 0, 2)[0], "0x182");
    ASSERT_TRUE(editor.move_rows(0, 2, 2, true));  // 0x182 and 0x283 over the new row
    EXPECT_EQ(cells(editor, 0, 1)[0], "0x182");
    EXPECT_EQ(cells(editor, 0, 2)[0], "0x283");
    EXPECT_EQ(cells(editor, 0, 3)[0], "");
    for (std::size_t r = 0; r < 10; ++r)
        EXPECT_EQ(editor.page(0).cell(r + 1, 0), std::to_string(r));
    EXPECT_EQ(editor.page(0).cell(0, 1), "cobid");  // the heading row stays

    EXPECT_FALSE(editor.move_rows(0, 0, 1, true));   // the first row cannot go up
    EXPECT_FALSE(editor.move_rows(0, 9, 1, false));  // nor the last down
    EXPECT_FALSE(editor.move_rows(0, 9, 2, true));   // past the page
    EXPECT_TRUE(editor.move_rows(0, 8, 2, true));
    EXPECT_FALSE(editor.delete_rows(0, 10, 1));
    EXPECT_FALSE(editor.set_cell(0, 0, 0, "7"));      // the row numbers
    EXPECT_FALSE(editor.set_cell(0, 0, 1, "0x181"));  // unchanged: no step
    EXPECT_FALSE(editor.clear_cells(1, {5, 9, 1, 5}));

    // A filled last row would fall off: no insert until it is empty.
    fill(editor, 1, 9, {"0x1FF"});
    EXPECT_FALSE(editor.can_insert_row(1));
    EXPECT_FALSE(editor.insert_row(1, 0));
    EXPECT_EQ(cells(editor, 1, 9)[0], "0x1FF");
    ASSERT_TRUE(editor.delete_rows(1, 3, 100));  // to the end of the page
    EXPECT_TRUE(editor.can_insert_row(1));
    EXPECT_EQ(cells(editor, 1, 9), (Row{"", "", "", "", ""}));
}

TEST(TsvText, ReadsAndWritesWhatSpreadsheetsPutOnTheClipboard) {
    struct Case {
        const char* text;
        CellBlock block;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\tb\n", {{"a", "b"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\t\tc\n\n", {{"a", "", "c"}, {""}}},  // an empty row inside the block stays
        {"\"x\ty\"\t\"say \"\"hi\"\"\"\n", {{"x\ty", "say \"hi\""}}},
        {"\"two\nlines\"\tz\n", {{"two\nlines", "z"}}},
        {"5\" drive\tq\n", {{"5\" drive", "q"}}},  // a quote inside a field is text
        {"\"open\tq\n", {{"\"open", "q"}}},        // a quote never closed is text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_tsv(c.text), c.block);
    }
    const CellBlock block = {{"0x2000", "a\tb", "say \"hi\""}, {"", "two\r\nlines", ""}};
    EXPECT_EQ(tsv_text(block), "0x2000\t\"a\tb\"\t\"say \"\"hi\"\"\"\n\t\"two\r\nlines\"\t\n");
    EXPECT_EQ(parse_tsv(tsv_text(block)), block);
}

TEST(GridEditing, CopyAndPasteGoThroughTabSeparatedText) {
    SdoEditor editor;
    fill_sdo(editor);
    EXPECT_EQ(editor.copy_cells(0, {1, 2, 2, 3}), "0x2001\t0\n0x2002\t2\n");
    ASSERT_TRUE(editor.paste(1, 5, 2, editor.copy_cells(0, {1, 2, 2, 3}), false));
    EXPECT_EQ(cells(editor, 1, 6)[1], "0x2002");
    EXPECT_EQ(editor.undo_label(), "Paste");
    // Pasting into the row numbers' column starts at the first field.
    ASSERT_TRUE(editor.paste(1, 7, 0, "1\t0x2222\n", false));
    EXPECT_EQ(cells(editor, 1, 7)[1], "0x2222");
}

TEST(GridEditing, APasteLargerThanThePageDropsOnlyWhenTold) {
    PdoEditor editor;
    const std::string block = "1\t2\t3\t4\t5\t6\t7\n1\t2\n1\t2\n";          // 7 wide, 3 rows
    EXPECT_FALSE(editor.paste_spill(0, 7, 1, "1\t2\n1\t2\n1\t2\n").any());  // rows 7 to 9 fit
    const PasteSpill spill = editor.paste_spill(0, 8, 2, block);
    EXPECT_EQ(spill.rows, 1u);     // row 10 is past the page
    EXPECT_EQ(spill.columns, 3u);  // columns 2 to 5 hold four of seven
    EXPECT_FALSE(editor.paste(0, 8, 2, block, false));
    EXPECT_FALSE(editor.can_undo());
    EXPECT_EQ(cells(editor, 0, 8), (Row{"", "", "", "", ""}));
    ASSERT_TRUE(editor.paste(0, 8, 2, block, true));
    EXPECT_EQ(cells(editor, 0, 8), (Row{"", "1", "2", "3", "4"}));
    EXPECT_EQ(cells(editor, 0, 9), (Row{"", "1", "2", "", ""}));
    const std::string question = paste_spill_question(spill, 3, 7);
    EXPECT_NE(question.find("the last 1 row runs past"), std::string::npos) << question;
    EXPECT_NE(question.find("the last 3 columns run past"), std::string::npos) << question;
}

// OK names every filled row a save would leave out, and closing the gaps
// keeps them.
class GridGaps : public ::testing::Test {
  protected:
    std::optional<OkQuestion> gaps_question() const {
        for (const OkQuestion& q : editor.ok_questions(file)) {
            if (q.key == "close_gaps") return q;
        }
        return std::nullopt;
    }
    std::string close_and_save() {
        EXPECT_TRUE(editor.save_on_ok(file, {{"close_gaps", 0}}).done);
        return test::read_file(file);
    }
    test::TempDir dir;
    std::filesystem::path file = dir / "sdo.xml";
    SdoEditor editor;
};

TEST_F(GridGaps, AGapAtRowZeroNamesEveryRowBelow) {
    fill(editor, 0, 1, {"1", "0x2001"});
    fill(editor, 0, 4, {"0", "0x2004"});
    const auto question = gaps_question();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->choices, (std::vector<std::string>{"Close the gaps and save"}));
    EXPECT_EQ(question->back, "Go back");
    EXPECT_NE(question->text.find("Page \"SDO from CAN 0 request to CAN 1\": rows N\u00b0 1, 4 "
                                  "follow a row with an empty RW cell and would not be saved"),
              std::string::npos)
        << question->text;
    EXPECT_EQ(question->text.find("CAN 1 request"), std::string::npos);
    EXPECT_EQ(question->text.find("dropped"), std::string::npos);  // no row is lost
    // Without the answer nothing is written.
    EXPECT_FALSE(editor.save_on_ok(file, {}).done);
    EXPECT_FALSE(std::filesystem::exists(file));
    const std::string xml = close_and_save();
    EXPECT_NE(xml.find("0x2001"), std::string::npos);
    EXPECT_NE(xml.find("0x2004"), std::string::npos);
    EXPECT_EQ(cells(editor, 0, 0)[1], "0x2001");
    EXPECT_EQ(cells(editor, 0, 1)[1], "0x2004");
    EXPECT_FALSE(gaps_question());
}

TEST_F(GridGaps, AGapBeforeTheLastRowAndAPageOfEmptyRows) {
    // Page 1 holds only empty rows: nothing to ask about it.
    EXPECT_TRUE(editor.ok_questions(file).empty());
    for (std::size_t r = 0; r < 1498; ++r) fill(editor, 1, r, {"1", std::to_string(r)});
    fill(editor, 1, 1499, {"0", "last"});  // row 1498 is the gap
    const auto question = gaps_question();
    ASSERT_TRUE(question);
    EXPECT_NE(question->text.find("row N\u00b0 1499 follows"), std::string::npos) << question->text;
    const std::string xml = close_and_save();
    EXPECT_NE(xml.find("IndexA=\"last\""), std::string::npos);
    EXPECT_EQ(cells(editor, 1, 1498)[1], "last");
    // Every row filled, the last one included: no gap, all 1500 saved.
    fill(editor, 1, 1499, {"1", "full"});
    EXPECT_FALSE(gaps_question());
}

TEST_F(GridGaps, ARowWithOnlyItsRwCellEmptyIsNamedAsLost) {
    fill(editor, 0, 0, {"1", "0x2000"});
    fill(editor, 0, 1, {"", "0x2001", "1", "5"});
    auto question = gaps_question();
    ASSERT_TRUE(question);
    EXPECT_NE(question->text.find("row N\u00b0 1 has an empty RW cell and would be lost"),
              std::string::npos)
        << question->text;
    fill(editor, 0, 3, {"1", "0x2003"});
    question = gaps_question();
    ASSERT_TRUE(question);
    EXPECT_NE(question->text.find("row N\u00b0 3 follows a row with an empty RW cell and would not "
                                  "be saved; row N\u00b0 1 has an empty RW cell"),
              std::string::npos)
        << question->text;
    EXPECT_NE(question->text.find("a row whose RW cell is empty is dropped"), std::string::npos);
    const std::string xml = close_and_save();
    EXPECT_NE(xml.find("0x2003"), std::string::npos);
    EXPECT_EQ(xml.find("0x2001"), std::string::npos);  // the user was told
}

TEST(GridGapsPdo, AnEmptyCobidLeavesTheRowsBelowOutUntilClosed) {
    test::TempDir dir;
    PdoEditor editor;
    fill(editor, 1, 0, {"0x181", "1", "1", "0", "1"});
    fill(editor, 1, 2, {"0x183", "3", "0", "0", "1"});
    std::vector<OkQuestion> questions = editor.ok_questions(dir / "rpdodef.xml");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].text.find("Page \"PDO From Can1 to Can0\": row N\u00b0 2 follows a row "
                                     "with an empty cobid cell"),
              std::string::npos)
        << questions[0].text;
    ASSERT_TRUE(editor.save_on_ok(dir / "rpdodef.xml", {{"close_gaps", 0}}).done);
    EXPECT_NE(test::read_file(dir / "rpdodef.xml").find("0x183"), std::string::npos);
}

TEST(GridFind, FindsInIndexNodeAndMnemonicFieldsPageByPageAndWraps) {
    SdoEditor editor;
    fill_sdo(editor);
    auto found = editor.find("LIMIT", std::nullopt);  // the mnemonic, any case
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (RecordPlace{0, 2, std::nullopt, "mnemonico"}));
    found = editor.find("limit", found);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (RecordPlace{1, 2, std::nullopt, "mnemonico"}));
    found = editor.find("limit", found);  // round to the first page
    ASSERT_TRUE(found);
    EXPECT_EQ(found->page, 0);
    // The next field of the same row comes before the next row.
    found = editor.find("0x600", RecordPlace{0, 0, std::nullopt, "IndexA"});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (RecordPlace{0, 0, std::nullopt, "IndexB"}));
    found = editor.find("6", RecordPlace{0, 0, std::nullopt, "IndexB"});  // devIDB 6 on row 1
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (RecordPlace{0, 1, std::nullopt, "devIDB"}));
    EXPECT_FALSE(editor.find("nbyte 4", std::nullopt));
    EXPECT_FALSE(editor.find("", std::nullopt));
    // The subindex and byte count are not looked in.
    EXPECT_FALSE(editor.find("zzz", std::nullopt));

    PdoEditor pdo;
    fill_pdo(pdo);
    found = pdo.find("0x28", std::nullopt);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (RecordPlace{0, 2, std::nullopt, "cobid"}));
}

}  // namespace
}  // namespace fenwarp
