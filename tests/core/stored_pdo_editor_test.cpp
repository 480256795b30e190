// The stored PDO dialog's state: load, the entry operations and the save.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "bank_test_project.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/error.h"

namespace fenwarp {
namespace {

using test::document;
using test::pdo_row;
using test::row;
using test::sdo_row;
using Texts = std::vector<std::string>;

// Builds one sdopdo.xml row as the load reads it, with poscomp "0" unless one is given. In nrpdo,
// bit 7 picks tab Can1, and the low seven bits give the PDO's position on that tab, counted from
// 1. For example, "129" is Can1's first PDO and "2" is Can0's second.
std::string entry_row(const std::string& index, const std::string& subindex,
                      const std::string& nrpdo, const std::string& poscomp = "0") {
    return row({{"index", index}, {"subindex", subindex}, {"nrpdo", nrpdo}, {"poscomp", poscomp}});
}

// A row as a save writes it: with the COB-ID of the PDO it belongs to.
std::string saved_row(const std::string& index, const std::string& subindex,
                      const std::string& nrpdo, const std::string& poscomp,
                      const std::string& cobid) {
    return row({{"index", index},
                {"subindex", subindex},
                {"nrpdo", nrpdo},
                {"poscomp", poscomp},
                {"cobid", cobid}});
}

// Three "Can0" PDOs (en_bypass bit 1 clear) and two "Can1" PDOs, in mixed
// document order.
std::string five_pdos() {
    // Tab 0 lists 0x181, 0x182 and 0x183, and tab 1 lists 0x201 and 0x202, each in the order the
    // document gives them. So nrpdo 2 names 0x182, and nrpdo 130 names 0x202.
    return document("rpdodef", {pdo_row("0x181", "0"), pdo_row("0x201", "2"), pdo_row("0x182", "1"),
                                pdo_row("0x202", "3"), pdo_row("0x183", "0")});
}

class StoredPdoEditorTest : public ::testing::Test {
  protected:
    void write(const std::string& name, const std::string& content) {
        test::write_file(dir / name, content);
    }
    // Notes in `messages` the headlines the dialog shows: each document's
    // problems in the order the documents are read.
    StoredPdoLoad load() {
        // Cleared first so that each load's expectations see only the headlines of that load.
        messages.clear();
        StoredPdoLoad loaded = editor.load(StoredPdoDocuments::beside(dir / "sdopdo.xml"));
        // The order here, references then PDOs then entries, is the sdo.xml, rpdodef.xml,
        // sdopdo.xml order that the expected headline lists rely on.
        for (const Outcome* outcome : {&loaded.references, &loaded.pdos, &loaded.entries.outcome}) {
            for (const std::string& headline : test::all_headlines(*outcome))
                messages.show(headline);
        }
        return loaded;
    }
    // A project with the five PDOs and no stored entry.
    void five_pdo_project() {
        write("sdo.xml", "<sdo/>");
        write("rpdodef.xml", five_pdos());
        write("sdopdo.xml", "<sdopdo/>");
        load();
    }
    // The edits are set before the choices. High and low are the two nibbles of poscomp, so high 2
    // and low 5 become 0x25, which is 37.
    void type(int t, const std::string& index, const std::string& subindex, int high = 0,
              int low = 0) {
        editor.set_edits(t, index, subindex);
        editor.set_choices(t, high, low);
    }
    // The pdo argument indexes the tab's PDO list from 0, so position 1 is pdos[0]. Each entry is
    // rendered as index/subindex/poscomp.
    Texts stored(int t, std::size_t pdo) {
        Texts texts;
        for (const TClSdo& e : editor.tab(t).pdos[pdo].stored) {
            texts.push_back(e.index + "/" + e.subindex + "/" + e.poscomp);
        }
        return texts;
    }
    std::string saved() {
        // This is an EXPECT rather than an ASSERT, so the file is still read back and compared
        // after a failed save.
        EXPECT_TRUE(editor.save_document(dir / "sdopdo.xml").done);
        return test::read_file(dir / "sdopdo.xml");
    }

    test::TempDir dir;
    StoredPdoEditor editor;
    MessageRecorder messages;
};

// The entry rows trace the position rule: "130" has bit 7 set, so it goes to tab Can1, and its low
// seven bits, 2, name that tab's second PDO, 0x202. "1" names tab Can0's first PDO. "5" asks for a
// fifth Can0 PDO when there are only three, so the row is dropped. "0" stops the read, and the row
// after it is never reached.
TEST_F(StoredPdoEditorTest, LoadListsEachDirectionOnItsTabAndAttachesEntriesByPosition) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml",
          document("sdopdo", {entry_row("0x2000", "1", "130", "37"), entry_row("0x2001", "1", "5"),
                              entry_row("0x2002", "2", "1"), entry_row("0x2003", "3", "0"),
                              entry_row("0x2004", "4", "2")}));
    const StoredPdoLoad loaded = load();
    EXPECT_EQ(editor.tab(0).pdo_items(), (Texts{"0x181", "0x182", "0x183"}));
    EXPECT_EQ(editor.tab(1).pdo_items(), (Texts{"0x201", "0x202"}));
    // Position is the 1-based place the PDO holds on its tab, and it is the number nrpdo carries
    // in its low seven bits.
    EXPECT_EQ(editor.tab(1).pdos[1].position, 2);
    EXPECT_EQ(stored(1, 1), (Texts{"0x2000/1/37"}));
    EXPECT_EQ(stored(0, 0), (Texts{"0x2002/2/0"}));  // "5" named no PDO: dropped silently
    EXPECT_TRUE(stored(0, 1).empty());               // "0" ended the read before 0x2004
    // One headline for the whole sdopdo.xml fault. The silently dropped row adds no message of its
    // own.
    EXPECT_EQ(messages.texts, (Texts{"Error in reading file SDOPDO XML"}));
    EXPECT_FALSE(loaded.entries.outcome.done);
    // Record 4 is the "0" row, counted from 1 in document order.
    EXPECT_EQ(loaded.entries.outcome.errors.at(0).place,
              (Place{.document = "sdopdo.xml", .record = 4, .field = "nrpdo"}));
    // Two entries were taken (0x2000 and 0x2002). The dropped row counts separately, and the row
    // after the fault counts in neither.
    EXPECT_EQ(loaded.entries.records, 2u);
    EXPECT_EQ(loaded.entries.dropped, 1u);
    ASSERT_EQ(loaded.entries.dropped_records.size(), 1u);
    const DroppedRecord& dropped = loaded.entries.dropped_records[0];
    EXPECT_EQ(dropped.record, 2u);
    EXPECT_EQ(dropped.fields, "index 0x2001, subindex 1, nrpdo 5, poscomp 0");
    EXPECT_EQ(dropped.reason,
              "its PDO is missing from rpdodef.xml (PDO 5 of tab Can0, which has 3)");
    // A load leaves no PDO selected, so no entry is listed until a click.
    EXPECT_FALSE(editor.tab(0).selected_pdo);
    EXPECT_TRUE(editor.tab(0).entry_items.empty());
}

TEST_F(StoredPdoEditorTest, EachDocumentReportsItsOwnFaultAndTheNextIsStillRead) {
    // One load per case. For each of the three files the case gives either content or nullptr, and
    // the headlines expected are listed in document order.
    struct Case {
        const char* sdo;  // nullptr: no file
        const char* rpdodef;
        const char* sdopdo;
        Texts messages;
    };
    const std::string pdos = five_pdos();
    const std::string bad_sdo = document("sdo", {sdo_row("x", "0x2000")});
    const std::string bad_pdo = document("rpdodef", {pdo_row("0x181", "0"), "<row/>"});
    const std::string entries = document("sdopdo", {entry_row("0x2000", "1", "1")});
    const Case cases[] = {
        {"<sdo/>", pdos.c_str(), entries.c_str(), {}},
        {nullptr,
         nullptr,
         nullptr,
         {"File SDO XML not found", "File PDO XML not found", "File SDOPDO XML not found"}},
        {bad_sdo.c_str(),
         "<rpdodef><row",
         "<sdopdo><x",
         {"Error in reading file SDO XML", "Error in reading file PDO XML",
          "Error in reading file SDOPDO XML"}},
        {"<sdo/>", bad_pdo.c_str(), entries.c_str(), {"Error in reading file PDO XML"}},
    };
    for (const Case& c : cases) {
        for (auto [name, content] :
             {std::pair{"sdo.xml", c.sdo}, std::pair{"rpdodef.xml", c.rpdodef},
              std::pair{"sdopdo.xml", c.sdopdo}}) {
            // The file is removed before each case, so a file left by the previous case cannot
            // stand in for a nullptr "no file".
            std::filesystem::remove(dir / name);
            if (content != nullptr) write(name, content);
        }
        // The editor is reused across cases, so each load must replace what the previous case
        // loaded.
        load();
        EXPECT_EQ(messages.texts, c.messages) << c.rpdodef;
    }
    // The PDO read before the fault of the last case is kept, with its entry.
    EXPECT_EQ(editor.tab(0).pdo_items(), (Texts{"0x181"}));
    EXPECT_EQ(stored(0, 0), (Texts{"0x2000/1/0"}));
}

TEST_F(StoredPdoEditorTest, WithoutReadablePdosNothingOfAnEarlierLoadIsSaved) {
    // A stored SDO object is read first, so that the emptying of references below can be seen.
    write("sdo.xml", document("sdo", {sdo_row("0", "0x3000")}));
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "1")}));
    load();
    ASSERT_EQ(stored(0, 0).size(), 1u);
    // Rows of the project's own sdopdo.xml that name no PDO are kept until
    // OK asks (see the orphan test); those of the earlier load are not.
    write("sdopdo.xml", "<sdopdo/>");
    // The empty text means rpdodef.xml is absent. "<rpdodef" is an unreadable one. Each of these
    // must clear both the PDO lists and the references.
    for (const char* rpdodef : {"", "<rpdodef"}) {
        std::filesystem::remove_all(dir / "rpdodef.xml");
        std::filesystem::remove_all(dir / "sdo.xml");
        if (*rpdodef != '\0') write("rpdodef.xml", rpdodef);
        load();
        EXPECT_TRUE(editor.tab(0).pdos.empty());
        EXPECT_TRUE(editor.tab(0).references.empty());
        // Only the empty root plus CRLF is written, so the entry attached by the first load is
        // gone.
        EXPECT_EQ(saved(), "<sdopdo/>\r\n") << rpdodef;
    }
}

TEST_F(StoredPdoEditorTest, OnlyPdosThatNrpdoCanNameAreListed) {
    // Seven bits hold the position: a 128th PDO would be written as tab
    // "Can1"'s PDO 0.
    std::vector<std::string> rows;
    // Every row has en_bypass "0", so all 128 PDOs go to tab 0, and only 127 positions fit in
    // seven bits.
    for (int i = 0; i < 128; ++i) rows.push_back(pdo_row(std::to_string(i), "0"));
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", document("rpdodef", rows));
    write("sdopdo.xml", "<sdopdo/>");
    const StoredPdoLoad loaded = load();
    EXPECT_EQ(editor.tab(0).pdos.size(), 127u);
    EXPECT_EQ(editor.tab(0).pdos.back().position, 127);
    EXPECT_EQ(loaded.pdos_left_out, 1u);
    EXPECT_EQ(messages.texts, (Texts{StoredPdoEditor::too_many_pdos}));
}

TEST_F(StoredPdoEditorTest, ResetPdoListsGivesAnEmptyMap) {
    // No sdo.xml is written here. The test relies only on the PDOs and one stored entry.
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "1")}));
    load();
    // A PDO is selected first, so the check below shows that the reset also drops the selection
    // and the entry list.
    editor.pdo_click(0, 0);
    editor.reset_pdo_lists();
    EXPECT_FALSE(editor.tab(0).selected_pdo);
    EXPECT_TRUE(editor.tab(0).entry_items.empty());
    EXPECT_EQ(saved(), "<sdopdo/>\r\n");
}

TEST_F(StoredPdoEditorTest, ClicksListEntriesAndShowTheirBytes) {
    five_pdo_project();
    editor.pdo_click(1, 1);
    type(1, "0x2000", "1", 2, 5);  // B2 and B5
    EXPECT_EQ(editor.new_sdo(1, messages), EntryOutcome::Done);
    type(1, "0x2000", "2", 8, 0);
    editor.new_sdo(1, messages);
    // The second entry's choices 8 and 0 pack to 0x80, which is 128.
    EXPECT_EQ(stored(1, 1), (Texts{"0x2000/1/37", "0x2000/2/128"}));
    EXPECT_EQ(editor.tab(1).entry_items, (Texts{"Sdo0", "Sdo1"}));
    // A New selects the entry it has just added.
    EXPECT_EQ(editor.tab(1).selected_entry, 1u);

    // Switching to another PDO clears the entry list, the edits and the choices.
    editor.pdo_click(1, 0);
    EXPECT_TRUE(editor.tab(1).entry_items.empty());
    EXPECT_EQ(editor.tab(1).index_edit, "");
    EXPECT_EQ(editor.tab(1).high_choice, 0);
    editor.pdo_click(1, 1);
    // Clicking a stored entry fills the edits from it and splits poscomp 37 back into the nibbles
    // 2 and 5.
    editor.entry_click(1, 0);
    EXPECT_EQ(editor.tab(1).index_edit, "0x2000");
    EXPECT_EQ(editor.tab(1).subindex_edit, "1");
    EXPECT_EQ(editor.tab(1).high_choice, 2);
    EXPECT_EQ(editor.tab(1).low_choice, 5);
    EXPECT_TRUE(messages.texts.empty());
}

// A click in one byte choice changes that choice's nibble only; a nibble the
// dialog has no item for (9 to 15) stays as it is.
TEST_F(StoredPdoEditorTest, AByteClickChangesOnlyItsOwnNibble) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    struct Case {
        const char* poscomp;
        int high, low;  // the items shown
        ByteChoice clicked;
        int item;
        const char* stored;  // after Modify
    };
    // For example, "159" is 0x9F, which shows as high 9 and low 15. Low item 1 gives 0x91 (145).
    // High item 2 gives 0x2F (47). "0x8F" with high item 0 gives 0x0F (15). "37" with low item 8
    // gives 0x28 (40). "-15" read as 0xF1 gives 0xF2 (242) with low item 2, and 0x31 (49) with
    // high item 3.
    const Case cases[] = {
        {"159", 9, 15, ByteChoice::Low, 1, "145"},   // high 9 kept
        {"159", 9, 15, ByteChoice::High, 2, "47"},   // low 15 kept
        {"0x8F", 8, 15, ByteChoice::High, 0, "15"},  // "none" chosen
        {"37", 2, 5, ByteChoice::Low, 8, "40"},
        // The low byte as the compile packs it: 0xF1.
        {"-15", 15, 1, ByteChoice::Low, 2, "242"},
        {"-15", 15, 1, ByteChoice::High, 3, "49"},
    };
    for (const Case& c : cases) {
        // nrpdo 129 is tab Can1's first PDO, which is why the click is on tab 1, PDO 0.
        write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "129", c.poscomp)}));
        load();
        editor.pdo_click(1, 0);
        editor.entry_click(1, 0);
        EXPECT_EQ(editor.tab(1).high_choice, c.high) << c.poscomp;
        EXPECT_EQ(editor.tab(1).low_choice, c.low) << c.poscomp;
        editor.choose_byte(1, c.clicked, c.item);
        EXPECT_EQ(editor.modify_sdo(1, messages), EntryOutcome::Done);
        EXPECT_EQ(stored(1, 0), (Texts{std::string("0x2000/1/") + c.stored})) << c.poscomp;
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(StoredPdoEditorTest, NewNeedsAPdoAndDeleteKeepsTheLabels) {
    five_pdo_project();
    type(0, "0x2000", "1");
    // With no PDO selected, New, Modify and Delete all report NothingSelected and change nothing.
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::NothingSelected);
    EXPECT_EQ(editor.modify_sdo(0, messages), EntryOutcome::NothingSelected);
    EXPECT_EQ(editor.delete_sdo(0), EntryOutcome::NothingSelected);
    // PDO 2 of tab 0 is 0x183. Each New adds to its list and selects the new entry.
    editor.pdo_click(0, 2);
    for (const char* sub : {"1", "2", "3"}) {
        type(0, "0x2000", sub);
        editor.new_sdo(0, messages);
    }
    // Item 1 is the entry with subindex 2, so the delete leaves subindexes 1 and 3.
    editor.entry_click(0, 1);
    EXPECT_EQ(editor.delete_sdo(0), EntryOutcome::Done);
    EXPECT_EQ(editor.tab(0).entry_items, (Texts{"Sdo0", "Sdo2"}));
    type(0, "0x2000", "4");
    editor.new_sdo(0, messages);
    // The new item is labelled after the two entries that were left before it, Sdo2, so two items
    // now share a label.
    EXPECT_EQ(editor.tab(0).entry_items, (Texts{"Sdo0", "Sdo2", "Sdo2"}));
    EXPECT_EQ(stored(0, 2), (Texts{"0x2000/1/0", "0x2000/3/0", "0x2000/4/0"}));
    // The third item is the third entry, whatever its label.
    editor.entry_click(0, 2);
    EXPECT_EQ(editor.tab(0).subindex_edit, "4");
}

TEST_F(StoredPdoEditorTest, AnEntryMustNotBeAnSdoObjectOfItsSide) {
    // As the outcomes below show, the row 8192/0x1 counts against tab 0 only, and 0x3000/2 counts
    // against tab 1 only. 8192 is 0x2000 and 12288 is 0x3000, so the comparison goes by converted
    // value, not by text.
    write("sdo.xml", document("sdo", {sdo_row("16", "8192", "0x1"), sdo_row("1", "0x3000", "2")}));
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", "<sdopdo/>");
    load();
    for (int t : {0, 1}) {
        editor.pdo_click(t, 0);
        type(t, "0x2000", "1");
    }
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Refused);
    EXPECT_EQ(messages.texts, (Texts{"Index or Subindex Not Valid,Sdo Already Exists"}));
    EXPECT_TRUE(stored(0, 0).empty());
    EXPECT_EQ(editor.new_sdo(1, messages), EntryOutcome::Done);
    // 12288 is 0x3000, so this is refused as that side's SDO object.
    type(1, "12288", "$2");
    EXPECT_EQ(editor.new_sdo(1, messages), EntryOutcome::Refused);
    EXPECT_EQ(stored(1, 0), (Texts{"0x2000/1/0"}));
}

TEST_F(StoredPdoEditorTest, AnEntryMustNotBeStoredTwiceOnATab) {
    five_pdo_project();
    editor.pdo_click(0, 0);
    type(0, "0x2000", "1");
    editor.new_sdo(0, messages);
    editor.pdo_click(0, 1);
    // 8192 equals 0x2000. The result is a refusal and not an Error, so "x1" converts, and it names
    // the same object as the entry already stored on another PDO of this tab.
    type(0, "8192", "x1");
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Refused);
    EXPECT_EQ(messages.texts, (Texts{"Index or Subindex Not Valid"}));
    type(0, "8192", "2");
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Done);
    // Modifying an entry without changing its object is no duplicate; making
    // it another entry's object is.
    type(0, "0x2000", "2", 1, 1);
    EXPECT_EQ(editor.modify_sdo(0, messages), EntryOutcome::Done);
    type(0, "0x2000", "1");
    // Refused because 0x2000/1 is already held by the entry on PDO 0. The stored entry keeps its
    // previous object and poscomp.
    EXPECT_EQ(editor.modify_sdo(0, messages), EntryOutcome::Refused);
    EXPECT_EQ(stored(0, 1), (Texts{"0x2000/2/17"}));
    // The other tab is another list.
    editor.pdo_click(1, 0);
    type(1, "0x2000", "1");
    EXPECT_EQ(editor.new_sdo(1, messages), EntryOutcome::Done);
}

TEST_F(StoredPdoEditorTest, TextsAreConvertedOnlyWhenThereIsSomethingToCompare) {
    five_pdo_project();
    editor.pdo_click(0, 0);
    // The tab holds no entry yet, so neither text has to be converted.
    type(0, "speed", "x");  // nothing to compare with: taken as typed
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Done);
    type(0, "0x2000", "1");
    EXPECT_THROW(editor.new_sdo(0, messages), Error);  // "speed" must be compared now
    // The entry itself is left out of a Modify's check, so it can be mended.
    editor.entry_click(0, 0);
    type(0, "0x2000", "y");
    EXPECT_EQ(editor.modify_sdo(0, messages), EntryOutcome::Done);
    // The edit needs no subindex conversion, because no stored entry shares its index.
    type(0, "0x2001", "z");  // the indexes differ: no subindex is converted
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Done);
    type(0, "0x2000", "1");
    EXPECT_THROW(editor.new_sdo(0, messages), Error);
    EXPECT_EQ(stored(0, 0), (Texts{"0x2000/y/0", "0x2001/z/0"}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(StoredPdoEditorTest, CopyAndPasteUseTheTabsOwnBuffer) {
    five_pdo_project();
    type(1, "0x1111", "1", 3, 4);
    // The copy buffer is per tab, and tab 1 has none yet.
    editor.paste_sdo(1);  // before any Copy: empty edits, choices kept
    EXPECT_EQ(editor.tab(1).index_edit, "");
    EXPECT_EQ(editor.tab(1).subindex_edit, "");
    EXPECT_EQ(editor.tab(1).high_choice, 3);
    type(1, "0x2222", "2", 1, 2);
    editor.copy_sdo(1);
    type(0, "0x3333", "3", 5, 6);
    editor.copy_sdo(0);
    // Tab 1's fields are cleared so that the paste has to restore them. Tab 0's copy, made just
    // before, must not reach tab 1.
    type(1, "", "", 0, 0);
    editor.paste_sdo(1);
    EXPECT_EQ(editor.tab(1).index_edit, "0x2222");
    EXPECT_EQ(editor.tab(1).subindex_edit, "2");
    EXPECT_EQ(editor.tab(1).high_choice, 1);
    EXPECT_EQ(editor.tab(1).low_choice, 2);
    // Choices 1 and 2 pack to 0x12, which is 18.
    EXPECT_EQ(editor.tab(1).copy_buffer->poscomp, "18");
    EXPECT_TRUE(stored(1, 0).empty());  // Paste only fills the fields
}

TEST_F(StoredPdoEditorTest, SaveOrdersEachTabByIndexThenSubindex) {
    five_pdo_project();
    // Selects the PDO, types the object with high nibble 0 and the given low nibble, and adds it.
    // The low nibble then shows up as the saved poscomp.
    auto add = [&](int t, std::size_t pdo, const std::string& index, const std::string& sub,
                   int low) {
        editor.pdo_click(t, pdo);
        type(t, index, sub, 0, low);
        ASSERT_EQ(editor.new_sdo(t, messages), EntryOutcome::Done);
    };
    add(1, 0, "0x2001", "0", 0);
    add(1, 1, "0x2000", "5", 0);
    add(1, 1, "8192", "1", 0);
    add(0, 2, "0x10000000", "0", 1);  // above the ceiling 0x999999
    add(0, 2, "0x999999", "0x999999", 2);
    add(0, 2, "0x999999", "7", 3);
    add(0, 0, "5", "x", 4);  // alone on its index: the subindex is never converted
    // Tab 0's rows come before tab 1's. On each tab, indexes are ordered by value, so 5 comes
    // before 0x999999, which comes before 0x10000000, and 8192 comes before 0x2000/5 because it is
    // 0x2000/1. nrpdo is rebuilt from the tab and the position: 1 and 3 on Can0, 129 and 130 on
    // Can1. Each row gets its PDO's COB-ID.
    EXPECT_EQ(saved(), document("sdopdo", {saved_row("5", "x", "1", "4", "0x181"),
                                           saved_row("0x999999", "7", "3", "3", "0x183"),
                                           saved_row("0x999999", "0x999999", "3", "2", "0x183"),
                                           saved_row("0x10000000", "0", "3", "1", "0x183"),
                                           saved_row("8192", "1", "130", "0", "0x202"),
                                           saved_row("0x2000", "5", "130", "0", "0x202"),
                                           saved_row("0x2001", "0", "129", "0", "0x201")}) +
                           "\r\n");
}

TEST_F(StoredPdoEditorTest, EqualPairsKeepPdoThenListOrder) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    // Equal pairs can only come in through the document or an import.
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "3", "1"),
                                            entry_row("0x2000", "1", "2", "2"),
                                            entry_row("8192", "0x1", "2", "3")}));
    load();
    // All three rows are 0x2000/1 by value. The two on position 2 come first, in the order their
    // PDO's list holds them, and the row on position 3 comes last.
    EXPECT_EQ(saved(), document("sdopdo", {saved_row("0x2000", "1", "2", "2", "0x182"),
                                           saved_row("8192", "0x1", "2", "3", "0x182"),
                                           saved_row("0x2000", "1", "3", "1", "0x183")}) +
                           "\r\n");
}

TEST_F(StoredPdoEditorTest, ATextThatMustBeOrderedAndDoesNotConvertStopsTheSave) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    struct Case {
        std::string rows;
        const char* named;  // the field the error names
    };
    const Case cases[] = {
        {entry_row("abc", "1", "129"), "index"},
        {entry_row("0x2000", "q", "1") + entry_row("8192", "1", "2"), "subindex"},
    };
    for (const Case& c : cases) {
        write("sdopdo.xml", "<sdopdo>" + c.rows + "</sdopdo>");
        load();
        const std::string before = test::read_file(dir / "sdopdo.xml");
        // The error's place names the document and the field but no record. The file keeps its
        // earlier bytes.
        const Outcome saved = editor.save_document(dir / "sdopdo.xml");
        EXPECT_FALSE(saved.done) << c.rows;
        ASSERT_EQ(saved.errors.size(), 1u);
        EXPECT_EQ(saved.errors[0].place, (Place{.document = "sdopdo.xml", .field = c.named}));
        EXPECT_EQ(test::read_file(dir / "sdopdo.xml"), before);
    }
}

TEST_F(StoredPdoEditorTest, APoscompThatDoesNotConvertIsReportedOnClick) {
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "1", "B2")}));
    load();
    editor.pdo_click(0, 0);
    // poscomp "B2" fails to convert on the click. By then the index edit has already been filled,
    // as the next check shows.
    EXPECT_THROW(editor.entry_click(0, 0), Error);
    EXPECT_EQ(editor.tab(0).index_edit, "0x2000");
}

}  // namespace
}  // namespace fenwarp

namespace fenwarp {
namespace {

// What the dialog holds as one text: the document a save writes, then each
// tab's edits, choices and selections.
std::string snapshot(const StoredPdoEditor& editor, const std::filesystem::path& file) {
    // Each snapshot saves, and so rewrites the file it reads back.
    EXPECT_TRUE(editor.save_document(file).done);
    std::string text = test::read_file(file);
    for (int t = 0; t < 2; ++t) {
        const StoredPdoTab& tab = editor.tab(t);
        text += "|" + tab.index_edit + "/" + tab.subindex_edit + " " +
                std::to_string(tab.high_choice) + "," + std::to_string(tab.low_choice) + " pdo " +
                std::to_string(tab.selected_pdo.value_or(99)) + " entry " +
                std::to_string(tab.selected_entry.value_or(99));
    }
    return text;
}

// One undoable dialog operation: the label undo_label must report, the edits typed just before it,
// and the call itself.
struct Operation {
    const char* label;
    // What is typed before it: the edits are no step of their own.
    std::pair<const char*, const char*> typed;
    std::function<void(StoredPdoEditor&, Messages&)> run;
};

// Each operation is one step: undone, the dialog holds what it held before
// (document bytes, edits, choices, selections); redone, what it held after.
TEST_F(StoredPdoEditorTest, EveryOperationIsUndoneAndRedoneToTheSameBytes) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "2", "37"),
                                            entry_row("0x2001", "1", "2", "0")}));
    // Each operation works on tab 0. New adds 0x2100/3. Modify makes the clicked entry 0x2000/9.
    // Delete removes it. Paste replaces the edits with the copied 0x3000/4. The byte clicks move
    // the choices from 2,5 to 7,5 or to 2,1.
    const std::vector<Operation> operations = {
        {"New SDO",
         {"0x2100", "3"},
         [](StoredPdoEditor& e, Messages& m) { ASSERT_EQ(e.new_sdo(0, m), EntryOutcome::Done); }},
        {"Modify SDO",
         {"0x2000", "9"},
         [](StoredPdoEditor& e, Messages& m) {
             ASSERT_EQ(e.modify_sdo(0, m), EntryOutcome::Done);
         }},
        {"Delete SDO",
         {"0x2000", "1"},
         [](StoredPdoEditor& e, Messages&) { ASSERT_EQ(e.delete_sdo(0), EntryOutcome::Done); }},
        {"Paste SDO", {"0x2000", "1"}, [](StoredPdoEditor& e, Messages&) { e.paste_sdo(0); }},
        {"High SDO Byte",
         {"0x2000", "1"},
         [](StoredPdoEditor& e, Messages&) { e.choose_byte(0, ByteChoice::High, 7); }},
        {"Low SDO Byte",
         {"0x2000", "1"},
         [](StoredPdoEditor& e, Messages&) { e.choose_byte(0, ByteChoice::Low, 1); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.label);
        load();
        // PDO 1 of tab 0 is 0x182, which holds both rows (nrpdo 2).
        editor.pdo_click(0, 1);
        editor.set_edits(0, "0x3000", "4");
        // This fills the tab's copy buffer for the Paste operation. The following entry click
        // changes the edits again.
        editor.copy_sdo(0);
        // Entry 0 puts 0x2000/1 in the edits and 2 and 5 in the choices.
        editor.entry_click(0, 0);
        editor.set_edits(0, op.typed.first, op.typed.second);
        const std::string before = snapshot(editor, dir / "sdopdo.xml");
        write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "2", "37"),
                                                entry_row("0x2001", "1", "2", "0")}));
        op.run(editor, messages);
        EXPECT_EQ(editor.undo_label(), op.label);
        EXPECT_TRUE(editor.modified());
        const std::string after = snapshot(editor, dir / "sdopdo.xml");
        EXPECT_NE(after, before);
        // Undo must succeed, and it must leave nothing more to undo. The copy, clicks and edits
        // made before the operation are not steps.
        ASSERT_TRUE(editor.undo());
        EXPECT_FALSE(editor.can_undo());  // one step
        EXPECT_EQ(snapshot(editor, dir / "sdopdo.xml"), before);
        ASSERT_TRUE(editor.redo());
        EXPECT_EQ(snapshot(editor, dir / "sdopdo.xml"), after);
        // Restores the rows as written at the start, since the snapshots overwrote the file and
        // the next iteration's load reads it.
        write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "2", "37"),
                                                entry_row("0x2001", "1", "2", "0")}));
    }
    // What changes nothing records nothing: a refused New, a byte chosen
    // again, a Modify that keeps the entry.
    load();
    editor.pdo_click(0, 1);
    editor.entry_click(0, 0);
    // 0x2001/1 is the other entry on this PDO, so this New is refused.
    type(0, "0x2001", "1", 2, 5);
    EXPECT_EQ(editor.new_sdo(0, messages), EntryOutcome::Refused);
    // The high choice is already 2.
    editor.choose_byte(0, ByteChoice::High, 2);
    // These are the clicked entry's own object and choices, so the Modify below is Done but
    // changes nothing.
    type(0, "0x2000", "1", 2, 5);
    EXPECT_EQ(editor.modify_sdo(0, messages), EntryOutcome::Done);
    EXPECT_FALSE(editor.can_undo());
}

TEST_F(StoredPdoEditorTest, EntriesShowTheirContentAndPendingEditsAreAskedAtOk) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml", document("sdopdo", {entry_row("0x2000", "1", "2", "37"),
                                            entry_row("0x2001", "1", "2", "128"),
                                            entry_row("0x2002", "1", "2", "x")}));
    load();
    editor.pdo_click(0, 1);
    // The label, index/subindex, and the nibbles of 37 (0x25).
    EXPECT_EQ(editor.entry_text(0, 0), "Sdo0  0x2000/1  B2 B5");
    // 128 is 0x80, and a low nibble of 0 shows as "none".
    EXPECT_EQ(editor.entry_text(0, 1), "Sdo1  0x2001/1  B8 none");
    // A poscomp that does not convert is shown as its text.
    EXPECT_EQ(editor.entry_text(0, 2), "Sdo2  0x2002/1  poscomp x");
    editor.entry_click(0, 0);
    EXPECT_FALSE(editor.pending(0));
    EXPECT_TRUE(editor.ok_questions(dir / "sdopdo.xml").empty());
    // Each field alone makes the entry pending; putting it back does not.
    for (int field = 0; field < 4; ++field) {
        // Each iteration changes exactly one of index, subindex, high or low away from the clicked
        // 0x2000/1 with 2 and 5.
        type(0, field == 0 ? "0x2009" : "0x2000", field == 1 ? "7" : "1", field == 2 ? 3 : 2,
             field == 3 ? 0 : 5);
        EXPECT_TRUE(editor.pending(0)) << field;
        editor.discard_pending(0);
        EXPECT_FALSE(editor.pending(0)) << field;
    }
    EXPECT_FALSE(editor.modified());
    // 8192 has the value of 0x2000, but the pending check compares the texts.
    editor.set_edits(0, "8192", "1");  // the same value, another text
    EXPECT_TRUE(editor.pending(0));
    EXPECT_TRUE(editor.modified());  // Cancel asks
    editor.set_edits(0, "0x2000", "2");
    const std::vector<OkQuestion> questions = editor.ok_questions(dir / "sdopdo.xml");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].key, "apply_pending");
    EXPECT_NE(questions[0].text.find("tab Can0, PDO 0x182, 0x2000/1: now 0x2000/2  B2 B5"),
              std::string::npos)
        << questions[0].text;
    // Without an answer to the apply_pending question, the OK does not complete.
    EXPECT_FALSE(editor.save_on_ok(dir / "sdopdo.xml", {}).done);
    // Answer 0 applies the pending edit before saving, so the file now holds 0x2000/2.
    ASSERT_TRUE(editor.save_on_ok(dir / "sdopdo.xml", {{"apply_pending", 0}}).done);
    EXPECT_NE(test::read_file(dir / "sdopdo.xml").find("index=\"0x2000\" subindex=\"2\""),
              std::string::npos);
    // Discarded, the entry stays; applied against a duplicate, nothing is saved.
    editor.pdo_click(0, 1);
    editor.entry_click(0, 0);
    editor.set_edits(0, "0x2001", "1");
    const std::string saved_before = test::read_file(dir / "sdopdo.xml");
    // 0x2001/1 is the other entry of this PDO, so applying fails, and the file is not written.
    const Outcome refused = editor.save_on_ok(dir / "sdopdo.xml", {{"apply_pending", 0}});
    EXPECT_FALSE(refused.done);
    EXPECT_NE(test::first_error(refused).find(StoredPdoEditor::already_stored), std::string::npos);
    EXPECT_EQ(test::read_file(dir / "sdopdo.xml"), saved_before);
    // Answer 1 discards the edit. The save completes with the same bytes and clears the modified
    // state.
    ASSERT_TRUE(editor.save_on_ok(dir / "sdopdo.xml", {{"apply_pending", 1}}).done);
    EXPECT_EQ(test::read_file(dir / "sdopdo.xml"), saved_before);
    EXPECT_FALSE(editor.modified());
}

TEST_F(StoredPdoEditorTest, FindGoesByIndexSubindexAndPdoCobidAndWrapsRound) {
    write("sdo.xml", "<sdo/>");
    write("rpdodef.xml", five_pdos());
    write("sdopdo.xml",
          document("sdopdo", {entry_row("0x2000", "1", "2"), entry_row("0x2A01", "0x1B", "130")}));
    load();
    using Place = std::optional<RecordPlace>;
    // The places read as tab, PDO in the tab's list, entry (none for a COB-ID hit) and field, as
    // the expectations show. 0x2000 with nrpdo 2 sits at tab 0, PDO 1.
    EXPECT_EQ(editor.find("0x2000", std::nullopt), (Place{{0, 1, 0, "index"}}));
    // Matching ignores case and finds "2a01" inside "0x2A01". The entry's nrpdo 130 puts it at tab
    // 1, PDO 1.
    EXPECT_EQ(editor.find("2a01", std::nullopt), (Place{{1, 1, 0, "index"}}));
    EXPECT_EQ(editor.find("1b", std::nullopt), (Place{{1, 1, 0, "subindex"}}));
    EXPECT_EQ(editor.find("0x202", std::nullopt), (Place{{1, 1, std::nullopt, "cobid"}}));
    // "0x20" is in the index of both entries and in two COB-IDs: in list
    // order, then round again.
    Place at = editor.find("0x20", std::nullopt);
    std::vector<RecordPlace> seen;
    // Each find starts after the place it is given. Only three places match, so the fourth and
    // fifth finds wrap back to the first two.
    for (int i = 0; i < 5 && at; ++i, at = editor.find("0x20", at)) seen.push_back(*at);
    EXPECT_EQ(seen, (std::vector<RecordPlace>{{0, 1, 0, "index"},
                                              {1, 0, std::nullopt, "cobid"},
                                              {1, 1, std::nullopt, "cobid"},
                                              {0, 1, 0, "index"},
                                              {1, 0, std::nullopt, "cobid"}}));
    EXPECT_EQ(editor.find("0x7777", std::nullopt), std::nullopt);
    // An empty text matches nothing, rather than matching every place.
    EXPECT_EQ(editor.find("", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace fenwarp
