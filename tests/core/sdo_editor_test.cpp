/*
 * Exercises the SDO editor's round trip between sdo.xml and its two grid pages, sga and sgb. A
 * load places each row on a page chosen by its conf value: conf 0 and 48 go to sga, 1 and 17 to
 * sgb, with RW shown as "0" or "1". A save writes sga's rows before sgb's, turning RW back into
 * conf 0/16 on sga and 1/17 on sgb, and sorts each page stably by a 16-bit index/subindex key. The
 * fixture writes XML to a temporary file, loads it and keeps the Outcome; saved() writes the pages
 * back and returns the bytes. Other tests pin the 1500-row page limit and the OK question it
 * raises, the refusal of characters XML 1.0 cannot hold, and the sort key on its own.
 */
#include "core/documents/sdo/sdo_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/sdo/sdo_order.h"
#include "core/documents/table/xml_characters.h"
#include "core/documents/xml_document.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Row = std::vector<std::string>;

// Columns 1 to 8 of a grid row.
Row row_of(const TextGrid& grid, std::size_t row) {
    // Column 0 holds the row number, so only the eight data columns are compared.
    Row cells;
    for (std::size_t c = 1; c < grid.columns(); ++c) cells.push_back(grid.cell(row, c));
    return cells;
}

void fill_row(TextGrid& grid, std::size_t row, const Row& cells) {
    // Cell c of the list goes into grid column c + 1, leaving the row-number column alone.
    for (std::size_t c = 0; c < cells.size(); ++c) grid.set_cell(row, c + 1, cells[c]);
}

// An empty mnemonic argument leaves the mnemonico attribute out, and a load then shows an empty
// cell.
std::string xml_row(const std::string& conf, const std::string& index,
                    const std::string& mnemonic = " mnemonico=\"m\"") {
    return "<row conf=\"" + conf + "\" IndexA=\"" + index +
           "\" SubindexA=\"1\" devIDB=\"2\" IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\"" +
           mnemonic + "/>";
}

class SdoEditorTest : public ::testing::Test {
  protected:
    void load(const std::string& xml) {
        test::write_file(file, xml);
        loaded = editor.load(file).outcome;
    }
    std::string saved() {
        EXPECT_TRUE(editor.save_document(file).done);
        return test::read_file(file);
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "sdo.xml";
    SdoEditor editor;
    Outcome loaded;  // of the last load
};

TEST_F(SdoEditorTest, ResetLaysOutHeadingsAndRowNumbers) {
    // A stray cell is set first so the test shows that reset clears it as well as laying out
    // headings.
    editor.sga.set_cell(5, 3, "left over");
    editor.reset();
    for (const TextGrid* grid : {&editor.sga, &editor.sgb}) {
        // 1501 rows are one heading row plus 1500 data rows. Column 0 counts from 0, so grid row 1
        // shows "0" and row 1500 shows "1499".
        ASSERT_EQ(grid->rows(), 1501u);
        ASSERT_EQ(grid->columns(), 9u);
        EXPECT_EQ(grid->cell(0, 0), "N");
        EXPECT_EQ(row_of(*grid, 0), (Row{"RW", "Index", "Subindex", "devID", "Index", "Subindex",
                                         "nbyte", "mnemonico"}));
        EXPECT_EQ(grid->cell(1, 0), "0");
        EXPECT_EQ(grid->cell(1500, 0), "1499");
        EXPECT_EQ(row_of(*grid, 5), Row(8, ""));
    }
}

TEST_F(SdoEditorTest, LoadPutsEachRowOnThePageOfItsDirectionInDocumentOrder) {
    // Document order is conf 1, 48, 0, 17. The conf 48 and 0 rows fill sga rows 1 and 2; the conf
    // 1 and 17 rows fill sgb rows 1 and 2. The mnemonic with a comma stays whole in one cell.
    load("<sdo>" + xml_row("1", "0x3000") + xml_row("48", "0x2000", "") + xml_row("0", "0x2001") +
         xml_row("17", "0x3001", " mnemonico=\"speed, left\"") + "</sdo>");
    EXPECT_TRUE(test::shown(loaded).empty());
    EXPECT_EQ(row_of(editor.sga, 1), (Row{"1", "0x2000", "1", "2", "0x6000", "0", "2", ""}));
    EXPECT_EQ(row_of(editor.sga, 2)[1], "0x2001");
    EXPECT_EQ(row_of(editor.sga, 2)[0], "0");
    EXPECT_EQ(row_of(editor.sga, 3)[0], "");
    EXPECT_EQ(row_of(editor.sgb, 1), (Row{"0", "0x3000", "1", "2", "0x6000", "0", "2", "m"}));
    EXPECT_EQ(row_of(editor.sgb, 2)[7], "speed, left");
    EXPECT_EQ(row_of(editor.sgb, 2)[0], "1");
}

TEST_F(SdoEditorTest, LoadStartsFromEmptyPagesAndAMissingFileSaysNothing) {
    fill_row(editor.sgb, 7, Row(8, "x"));
    // The pages are cleared before the file is looked for, so even an absent file wipes row 7
    // while keeping the headings, and it reports nothing.
    const Outcome missing = editor.load(dir / "absent.xml").outcome;
    EXPECT_TRUE(missing.clean());
    EXPECT_TRUE(missing.warnings.empty());
    EXPECT_EQ(row_of(editor.sgb, 7), Row(8, ""));
    EXPECT_EQ(editor.sgb.cell(0, 1), "RW");
}

TEST_F(SdoEditorTest, ReadingFailuresReportAndKeepTheRowsBefore) {
    const std::string good = xml_row("0", "0x2000");
    // Each bad row comes second, so its record is 2. An empty conf is reported as not a number
    // with the value "", and a row without IndexB as a missing attribute.
    const std::string bad[] = {
        "<row conf=\"abc\" IndexA=\"1\" SubindexA=\"1\" devIDB=\"1\" IndexB=\"1\" "
        "SubindexB=\"1\" nbyteB=\"1\"/>",
        "<row conf=\"0\" IndexA=\"1\" SubindexA=\"1\" devIDB=\"1\" SubindexB=\"1\" "
        "nbyteB=\"1\"/>",
        "<row conf=\"\" IndexA=\"1\" SubindexA=\"1\" devIDB=\"1\" IndexB=\"1\" "
        "SubindexB=\"1\" nbyteB=\"1\"/>",
    };
    const Place places[] = {reading::not_a_number("sdo.xml", 2, "conf", "abc").place,
                            reading::missing_attribute("sdo.xml", 2, "IndexB").place,
                            reading::not_a_number("sdo.xml", 2, "conf", "").place};
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        const std::string& row = bad[i];
        load("<sdo>" + good + row + xml_row("0", "0x2002") + "</sdo>");
        EXPECT_FALSE(loaded.done) << row;
        EXPECT_EQ(test::all_headlines(loaded),
                  std::vector<std::string>{document_messages::read_error})
            << row;
        EXPECT_EQ(loaded.errors.at(0).place, places[i]) << row;
        // The good first row stays loaded; neither the bad row nor the row after it reaches sga.
        EXPECT_EQ(editor.sga.cell(1, 2), "0x2000") << row;
        EXPECT_EQ(row_of(editor.sga, 2), Row(8, "")) << row;
    }
    // Truncated XML gives the same single read-error headline.
    load("<sdo>" + good + "<row");
    EXPECT_EQ(test::all_headlines(loaded), std::vector<std::string>{document_messages::read_error});
}

// Rows beyond a page's 1500 are not loaded; the message says that OK drops
// them, and OK drops them only with the user's yes.
TEST_F(SdoEditorTest, SurplusRowsOfAFullPageAreDroppedOnlyWhenOkIsAnsweredYes) {
    std::string xml = "<sdo>";
    // 1502 conf 0 rows with Index "0" to "1501" overflow sga by two, while the one conf 1 row
    // still reaches sgb.
    for (int i = 0; i < 1502; ++i) xml += xml_row("0", std::to_string(i));
    xml += xml_row("1", "0x3000") + "</sdo>";
    load(xml);
    EXPECT_TRUE(loaded.clean());
    EXPECT_EQ(test::shown(loaded),
              std::vector<std::string>{"Too many rows in file XML: sdo.xml: each page holds "
                                       "1500; 2 rows could not be loaded, and OK will drop them "
                                       "from the document"});
    EXPECT_EQ(editor.left_out(), 2u);
    // Grid row 1500 holds the 1500th row, whose Index is "1499".
    EXPECT_EQ(editor.sga.cell(1500, 2), "1499");
    EXPECT_EQ(editor.sgb.cell(1, 2), "0x3000");
    const std::vector<OkQuestion> questions = editor.ok_questions(file);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              "2 rows of sdo.xml could not be loaded, as each page holds 1500. Saving drops them "
              "from the document for good. Save anyway?");
    // With no answers the save is refused silently and the file keeps its loaded bytes.
    const Outcome refused = editor.save_on_ok(file, {});
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.errors.empty());  // the user said no: nothing to say
    EXPECT_EQ(test::read_file(file), xml);
    // Given the drop_left_out answer, the 1500 sga rows and 1 sgb row are saved, 1501 in all, and
    // the left-out rows are no longer counted.
    EXPECT_TRUE(editor.save_on_ok(file, {{"drop_left_out", 0}}).done);
    EXPECT_EQ(XmlDocument::load(file).root().child_count(), 1501u);
    EXPECT_TRUE(editor.ok_questions(file).empty());

    // One row over says so in the singular; a load that fits asks nothing.
    std::string one_over = "<sdo>";
    for (int i = 0; i < 1501; ++i) one_over += xml_row("0", std::to_string(i));
    load(one_over + "</sdo>");
    EXPECT_NE(test::shown(loaded).back().find("1 row could not be loaded, and OK will drop it"),
              std::string::npos)
        << test::shown(loaded).back();
    load("<sdo>" + xml_row("0", "0x2000") + "</sdo>");
    EXPECT_TRUE(test::shown(loaded).empty());
    EXPECT_EQ(editor.left_out(), 0u);
    EXPECT_TRUE(editor.save_on_ok(file, {}).done);
    EXPECT_EQ(XmlDocument::load(file).root().child_count(), 1u);
}

TEST_F(SdoEditorTest, SaveWritesCan0BeforeCan1EachSortedStably) {
    fill_row(editor.sga, 1, {"1", "0x2000", "1", "a", "", "", "", "first"});
    fill_row(editor.sga, 2, {"0", "0x1000", "0", "b", "", "", "", ""});
    fill_row(editor.sga, 3, {"1", "8192", "1", "c", "", "", "", ""});
    // With the same-key rows this traces to: 0x1000 first, then 0x2000/1, 8192/1 and x2000/1,
    // which share a key and keep their grid order a, c, d. RW "yes" is not "1", so it saves as
    // conf 0.
    fill_row(editor.sga, 4, {"yes", "x2000", "1", "d", "", "", "", ""});
    fill_row(editor.sgb, 1, {"1", "0x0001", "", "e", "", "", "", ""});
    // An empty Index and Subindex give key 0, so f goes ahead of e on sgb.
    fill_row(editor.sgb, 2, {"0", "", "", "f", "", "", "", ""});
    const std::string tail = " IndexB=\"\" SubindexB=\"\" nbyteB=\"\" mnemonico=\"\"/>";
    EXPECT_EQ(saved(),
              "<sdo>"
              "<row conf=\"0\" IndexA=\"0x1000\" SubindexA=\"0\" devIDB=\"b\"" +
                  tail +
                  "<row conf=\"16\" IndexA=\"0x2000\" SubindexA=\"1\" devIDB=\"a\" IndexB=\"\" "
                  "SubindexB=\"\" nbyteB=\"\" mnemonico=\"first\"/>"
                  "<row conf=\"16\" IndexA=\"8192\" SubindexA=\"1\" devIDB=\"c\"" +
                  tail + "<row conf=\"0\" IndexA=\"x2000\" SubindexA=\"1\" devIDB=\"d\"" + tail +
                  "<row conf=\"1\" IndexA=\"\" SubindexA=\"\" devIDB=\"f\"" + tail +
                  "<row conf=\"17\" IndexA=\"0x0001\" SubindexA=\"\" devIDB=\"e\"" + tail +
                  "</sdo>\r\n");
}

TEST_F(SdoEditorTest, SaveTakesRowsDownToTheFirstEmptyRwCell) {
    fill_row(editor.sga, 1, {"1", "1"});
    fill_row(editor.sga, 2, {"0", "2"});
    // Row 3's RW cell is empty, so the save stops there and row 4 is never written: two rows.
    fill_row(editor.sga, 4, {"1", "4"});
    EXPECT_TRUE(editor.save_document(file).done);
    EXPECT_EQ(XmlDocument::load(file).root().child_count(), 2u);
}

// A page holds 1500 rows and a save keeps them all, the row numbered "1499"
// included: a document of two full pages loads without a word and saves back
// whole.
TEST_F(SdoEditorTest, AFullPageSavesAll1500Rows) {
    // sgb row r holds Index r, so the 1500th child carries "1500" and no row is lost to the limit.
    for (std::size_t r = 1; r <= 1500; ++r) fill_row(editor.sgb, r, {"1", std::to_string(r)});
    EXPECT_TRUE(editor.save_document(file).done);
    XmlDocument document = XmlDocument::load(file);
    ASSERT_EQ(document.root().child_count(), 1500u);
    EXPECT_EQ(document.root().child(1499).attribute("IndexA"), "1500");

    std::string xml = "<sdo>";
    for (int i = 0; i < 1500; ++i) xml += xml_row("0", std::to_string(i));
    // 3000 rows exactly fill both pages: no message and nothing left out, and the last sgb row
    // keeps conf 17 on the way back.
    for (int i = 0; i < 1500; ++i) xml += xml_row("17", std::to_string(i));
    xml += "</sdo>";
    load(xml);
    EXPECT_TRUE(test::shown(loaded).empty());
    EXPECT_EQ(editor.left_out(), 0u);
    EXPECT_EQ(editor.sgb.cell(1500, 2), "1499");
    EXPECT_TRUE(editor.save_on_ok(file, {}).done);
    XmlDocument both = XmlDocument::load(file);
    ASSERT_EQ(both.root().child_count(), 3000u);
    EXPECT_EQ(both.root().child(1499).attribute("IndexA"), "1499");
    EXPECT_EQ(both.root().child(2999).attribute("IndexA"), "1499");
    EXPECT_EQ(both.root().child(2999).attribute("conf"), "17");
}

TEST_F(SdoEditorTest, ACharacterXmlCannotHoldIsRefusedNamingDocumentRowAndField) {
    // The first save writes the empty document, which the refused save must leave as it was.
    ASSERT_TRUE(editor.save_document(file).done);
    fill_row(editor.sga, 1, {"1", "0x2000"});
    // The message counts this row as 0, the number column 0 shows for grid row 1.
    fill_row(editor.sgb, 1, {"0", "0x2000", "1", "2", "3", "4", "5", "bell\x07"});
    const Outcome refused = editor.save_document(file);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(test::shown(refused),
              std::vector<std::string>{
                  "sdo.xml, mnemonico: row 0 of sgb holds the character U+0007, which an XML "
                  "document cannot hold; nothing was saved"});
    EXPECT_EQ(test::read_file(file), "<sdo/>\r\n");
    // Tab, line ends and any other character are written as they stand.
    editor.sgb.set_cell(1, 8, "a\tb\r\nc \xC3\xA9");
    ASSERT_TRUE(editor.save_document(file).done);
    // sga holds one row, so child 1 is sgb's row.
    EXPECT_EQ(XmlDocument::load(file).root().child(1).attribute("mnemonico"), "a\tb\r\nc \xC3\xA9");
}

// The first code point XML 1.0 forbids is returned, after UTF-8 decoding, or nullopt if there is
// none. Tab, LF, CR and the euro sign pass; other C0 controls, U+FFFE, U+FFFF and an encoded
// surrogate do not.
TEST(XmlCharacters, OnlyCharactersXml10AllowsPass) {
    EXPECT_EQ(forbidden_xml_character("plain \t\n\r text \xE2\x82\xAC"), std::nullopt);
    EXPECT_EQ(forbidden_xml_character(std::string("a\0b", 3)), U'\0');
    EXPECT_EQ(forbidden_xml_character("\x1F"), U'\x1F');
    EXPECT_EQ(forbidden_xml_character("\x0B"), U'\x0B');
    EXPECT_EQ(forbidden_xml_character("x\xEF\xBF\xBE"), U'\uFFFE');
    EXPECT_EQ(forbidden_xml_character("x\xEF\xBF\xBF"), U'\uFFFF');
    EXPECT_EQ(forbidden_xml_character("\xED\xA0\x80"), char32_t{0xD800});
    EXPECT_EQ(forbidden_xml_character("\xEF\xBF\xBD"), std::nullopt);  // U+FFFD is allowed
}

TEST_F(SdoEditorTest, AnEmptyTableSavesTheBareRoot) {
    // With no rows the root is written self-closed, followed by CR LF.
    EXPECT_EQ(saved(), "<sdo/>\r\n");
}

TEST_F(SdoEditorTest, SaveThenLoadGivesTheSamePages) {
    load("<sdo>" + xml_row("48", "0x2000") + xml_row("1", "0x3000", "") + xml_row("0", "0x2001") +
         "</sdo>");
    const Row a1 = row_of(editor.sga, 1), a2 = row_of(editor.sga, 2), b1 = row_of(editor.sgb, 1);
    ASSERT_TRUE(editor.save_document(file).done);
    // conf 48 loads as sga RW "1", which saves as 16. The reload therefore gives the same cells
    // although the bytes differ.
    EXPECT_EQ(XmlDocument::load(file).root().child(0).attribute("conf"), "16");
    EXPECT_TRUE(test::shown(editor.load(file).outcome).empty());
    EXPECT_EQ(row_of(editor.sga, 1), a1);
    EXPECT_EQ(row_of(editor.sga, 2), a2);
    EXPECT_EQ(row_of(editor.sgb, 1), b1);
}

TEST(SdoOrder, KeysAreIndexAndSubindexReducedTo16Bits) {
    // Record cell 1 holds the index and cell 2 the subindex.
    auto key = [](const char* index, const char* sub) {
        sdo::TMyrec record;
        record[1] = index;
        record[2] = sub;
        return sdo::sort_key(record);
    };
    EXPECT_EQ(key("0x2000", "1"), key("8192", "1"));
    // A prefix of "0x", "x" or "$" reads as hex, and anything else as decimal.
    EXPECT_EQ(key("x2000", "$1"), key("8192", "1"));
    // Only the low 16 bits count: 0x12000 becomes 0x2000 and -1 becomes 0xFFFF. Text that does not
    // convert counts as 0.
    EXPECT_EQ(key("0x12000", "1"), key("0x2000", "1"));
    EXPECT_EQ(key("-1", "0"), key("0xFFFF", "0"));
    EXPECT_EQ(key("idx", "sub"), key("0", "0"));
    EXPECT_EQ(key("", ""), 0u);
    // The index outweighs any subindex, even 0x100.
    EXPECT_LT(key("0x2000", "0x100"), key("0x2001", "0"));
    EXPECT_LT(key("0x2000", "1"), key("0x2000", "2"));
}

TEST(SdoOrder, EqualKeysKeepTheirOrder) {
    std::vector<sdo::TMyrec> records(5);
    const char* indexes[] = {"0x3000", "0x2000", "wrong", "8192", "0"};
    for (int i = 0; i < 5; ++i) {
        records[i][1] = indexes[i];
        records[i][7] = std::to_string(i);
    }
    sdo::sort_records(records);
    std::vector<std::string> order;
    for (const auto& record : records) order.push_back(record[7]);
    // The keys are 0x3000, 0x2000, 0 ("wrong"), 0x2000 (8192) and 0, so the sorted order is 2, 4,
    // then 1 before 3 as they were, then 0.
    EXPECT_EQ(order, (std::vector<std::string>{"2", "4", "1", "3", "0"}));
}

}  // namespace
}  // namespace fenwarp
