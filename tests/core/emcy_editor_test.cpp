// The EMCY translation dialog's state: loading, editing and saving its lists.
#include "core/documents/emcy/emcy_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bank_test_project.h"
#include "core/documents/emcy/emcy_order.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/xml_document.h"
#include "core/error.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Texts = std::vector<std::string>;
using Inputs = std::array<std::string, TClEmcy::text_field_count>;

// A row with every text field "0" but its own values.
std::string emcy_row(const std::string& id, const std::string& bypass_set,
                     const std::string& element = "row") {
    // test::emcy_row begins with the four characters "<row"; they are cut off and "<" plus element
    // put back, so element "entry" gives a child "<entry id_dev=...", used to show the load takes
    // children of any name.
    std::string row = test::emcy_row(id, bypass_set);
    return "<" + element + row.substr(4);
}

// Field 0 is id_dev, so the entry gets the given ID and "1" in each other text field.
Inputs inputs_with_id(const std::string& id) {
    Inputs inputs;
    inputs.fill("1");
    inputs[0] = id;
    return inputs;
}

// The id_dev and bypass_set of each saved row, in file order.
std::vector<std::pair<std::string, std::string>> saved_ids(const std::filesystem::path& file) {
    // Reads the file back as XML rather than comparing text, so only the two attributes' values
    // and the row order are checked.
    std::vector<std::pair<std::string, std::string>> rows;
    XmlDocument document = XmlDocument::load(file);
    for (const XmlElement& row : document.root().children()) {
        rows.emplace_back(row.attribute("id_dev"), row.attribute("bypass_set"));
    }
    return rows;
}

// Each test gets a fresh editor over emcydef.xml in its own temporary folder; messages gathers the
// texts the editor shows the user, such as Index Not Valid.
class EmcyEditorTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir / "emcydef.xml"; }
    LoadResult load(const std::vector<std::string>& rows) {
        // The rows are written as a whole emcydef document before loading, so each call replaces
        // both the file and the editor's lists.
        test::write_file(file(), test::document("emcydef", rows));
        return editor.load(file());
    }
    // Types an entry into a page and presses New.
    EntryEdit add(int direction, const std::string& id, bool enable = false, int alias = 0) {
        EmcyPage& page = editor.page(direction);
        // The page's inputs, enable flag and alias are what the dialog shows; new_entry reads them
        // as they stand, as a press of New would.
        page.inputs = inputs_with_id(id);
        page.enable = enable;
        page.alias = alias;
        return editor.new_entry(direction, messages);
    }
    Outcome save() { return editor.save_document(file()); }

    test::TempDir dir;
    EmcyEditor editor;
    MessageRecorder messages;
};

TEST(EmcyTableTest, TheDescriptionHoldsTheElevenTextFieldsThenBypassSet) {
    const TableDescription& table = emcy_table();
    EXPECT_STREQ(table.base_name, "emcydef");
    // There is one field per text attribute plus bypass_set, which is the direction field and the
    // last one.
    ASSERT_EQ(table.field_count(), TClEmcy::text_field_count + 1);
    EXPECT_EQ(table.direction_field, TClEmcy::text_field_count);
    EXPECT_EQ(table.attributes.back(), "bypass_set");
    EXPECT_EQ(table.attributes.front(), "id_dev");
}

// bypass_set: bit 0 enable, bits 1 to 4 the alias, bit 5 the direction,
// higher bits dropped; a save writes what the entry means.
TEST_F(EmcyEditorTest, BypassSetLoadsIntoDirectionEnableAndAliasAndSavesBack) {
    struct Case {
        const char* loaded;
        int direction;
        bool enable;
        int alias;
        const char* saved;
    };
    // Worked through the bits: 33 is 32+1, direction 1 and enabled; 65 is 64+1, bit 6 dropped, so
    // direction 0, enabled, saved as 1; 6 is alias 3; 41 is 32+8+1, direction 1, alias 4, enabled;
    // 0x3F sets bits 0 to 5, and -1 does too once the higher bits are dropped, both saved as 63; "
    // +16" parses with its blank and sign as alias 8.
    const Case cases[] = {
        {"33", 1, true, 0, "33"},  {"65", 0, true, 0, "1"},     {"6", 0, false, 3, "6"},
        {"41", 1, true, 4, "41"},  {"0", 0, false, 0, "0"},     {"0x3F", 1, true, 15, "63"},
        {"-1", 1, true, 15, "63"}, {" +16", 0, false, 8, "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // Each case loads a one-row file, so the page of the other direction must stay empty.
        ASSERT_TRUE(load({emcy_row("9", c.loaded)}).outcome.clean());
        const EmcyPage& page = editor.page(c.direction);
        ASSERT_EQ(page.list.size(), 1u);
        EXPECT_TRUE(editor.page(1 - c.direction).list.empty());
        EXPECT_EQ(page.list[0].enable, c.enable);
        EXPECT_EQ(page.list[0].alias_sel, c.alias);
        // The save rewrites the file from the entry, so a value like 65 or 0x3F comes back in its
        // plain decimal meaning.
        save();
        EXPECT_EQ(saved_ids(file()),
                  (std::vector<std::pair<std::string, std::string>>{{"9", c.saved}}));
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EmcyEditorTest, LoadTakesEveryChildInDocumentOrderAndShowsEachFirstEntry) {
    // Every text attribute is empty and bypass_set is 38, that is 32+6: direction 1, alias 3, not
    // enabled. Its fields load as "0" and its list text as "0".
    const std::string blank_fields =
        "<row id_dev=\"\" mask_eq_ec=\"\" mask_eq_er=\"\" mask_eq_m1=\"\" mask_eq_m2=\"\" "
        "mask_eq_m3=\"\" enmask_eq_ec=\"\" enmask_eq_er=\"\" enmask_eq_m1=\"\" enmask_eq_m2=\"\" "
        "enmask_eq_m3=\"\" bypass_set=\"38\"/>";
    // Pages follow bypass_set: 41 and 38 have bit 5 set and go to page 1, 6 and 1 do not and go to
    // page 0; each page keeps the file's order.
    const LoadResult result = load(
        {emcy_row("0x20", "41"), emcy_row("7", "6", "entry"), blank_fields, emcy_row("3", "1")});
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_EQ(result.records, 4u);
    EXPECT_EQ(editor.page(0).items, (Texts{"7", "3"}));
    EXPECT_EQ(editor.page(1).items, (Texts{"0x20", "0"}));
    Inputs zeros;
    zeros.fill("0");
    EXPECT_EQ(editor.page(1).list[1].fields, zeros);
    // Each page shows its first entry: alias 3 checks "Error Reg", 4 Manu1 HIGH.
    EXPECT_EQ(editor.page(0).selected, 0u);
    EXPECT_EQ(editor.page(0).inputs[0], "7");
    // Alias 3 comes from bypass_set 6 of page 0's first entry; page 1's alias 4 below comes from
    // 41.
    EXPECT_EQ(editor.page(0).alias, 3);
    EXPECT_FALSE(editor.page(0).enable);
    EXPECT_EQ(editor.page(1).selected, 0u);
    EXPECT_EQ(editor.page(1).inputs[0], "0x20");
    EXPECT_EQ(editor.page(1).alias, 4);
    EXPECT_TRUE(editor.page(1).enable);

    save();
    // Page 0 is written before page 1, each by numeric ID: 3 before 7, and the blank entry, saved
    // as ID "0", before 0x20. bypass_set is rebuilt, giving 38 again for the blank entry.
    EXPECT_EQ(saved_ids(file()), (std::vector<std::pair<std::string, std::string>>{
                                     {"3", "1"}, {"7", "6"}, {"0", "38"}, {"0x20", "41"}}));
}

TEST_F(EmcyEditorTest, LoadFaultsKeepTheEntriesBeforeThemAndSelectNothing) {
    // kept is how many entries of page 0 survive the failed load; problem is the error it must
    // report.
    struct Case {
        const char* name;
        std::string content;
        std::size_t kept;
        Problem problem;
    };
    // bypass_set 1 puts the good rows on page 0, so kept counts them there.
    const std::string good = emcy_row("1", "1");
    // Each fault sits after kept good rows. The missing attribute is on record 2, and the empty
    // bypass_set is on record 3, treated as a value that does not convert. The malformed text
    // fails in the parser with record 0 and an empty reason.
    const Case cases[] = {
        {"missing attribute",
         test::document("emcydef", {good, "<row id_dev=\"2\" bypass_set=\"1\"/>", good}), 1,
         reading::missing_attribute("emcydef.xml", 2, "mask_eq_ec")},
        {"bypass_set not converting", test::document("emcydef", {good, emcy_row("2", "1x")}), 1,
         reading::not_a_number("emcydef.xml", 2, "bypass_set", "1x")},
        {"empty bypass_set", test::document("emcydef", {good, good, emcy_row("2", "")}), 2,
         reading::not_a_number("emcydef.xml", 3, "bypass_set", "")},
        // Where the parser stopped is the parser's to say.
        {"malformed", "<emcydef><row", 0, {Place{"emcydef.xml"}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover entry on page 1 before each load shows that a failed load still clears the
        // earlier lists; the messages of that add are dropped.
        add(1, "old");
        messages.clear();
        test::write_file(file(), c.content);
        const Outcome loaded = editor.load(file()).outcome;
        EXPECT_FALSE(loaded.done);
        EXPECT_EQ(test::all_headlines(loaded), Texts{"Error in reading file XML"});
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_EQ(loaded.errors[0].place.document, c.problem.place.document);
        // Record 0 marks the parser's fault, whose place and reason come from the parser, so only
        // the document name is compared.
        if (c.problem.place.record != 0) {
            EXPECT_EQ(loaded.errors[0].place, c.problem.place);
            EXPECT_EQ(loaded.errors[0].reason, c.problem.reason);
        }
        EXPECT_EQ(editor.page(0).list.size(), c.kept);
        EXPECT_EQ(editor.page(0).items.size(), c.kept);
        EXPECT_TRUE(editor.page(1).list.empty());
        // After a fault nothing is selected and the ID field is empty, even though earlier entries
        // are kept.
        EXPECT_FALSE(editor.page(0).selected);
        EXPECT_EQ(editor.page(0).inputs[0], "");
    }
    std::filesystem::remove(file());
    messages.clear();
    // A file that does not exist is no failure: the load is done, with a warning and empty lists.
    const Outcome missing = editor.load(file()).outcome;
    EXPECT_TRUE(missing.done);
    EXPECT_EQ(test::all_headlines(missing), Texts{"File XML not found"});
    EXPECT_EQ(missing.warnings.at(0).place, reading::missing_document("emcydef.xml").place);
    EXPECT_TRUE(editor.page(0).list.empty());
}

TEST_F(EmcyEditorTest, NewChecksTheIdAsTextAndSelectsTheNewItem) {
    EXPECT_EQ(add(0, ""), EntryEdit::Refused);  // nothing selected, still checked
    EXPECT_EQ(add(0, "10"), EntryEdit::Stored);
    EXPECT_EQ(add(0, "10"), EntryEdit::Refused);
    EXPECT_EQ(add(0, "0xA"), EntryEdit::Stored);  // same value, other text
    EXPECT_EQ(add(0, "0xa"), EntryEdit::Stored);  // case counts
    EXPECT_EQ(add(1, "10"), EntryEdit::Stored);   // each page its own list
    // Only the two refusals, the empty ID and the repeated "10", show a message.
    EXPECT_EQ(messages.texts, (Texts{"Index Not Valid", "Index Not Valid"}));
    EXPECT_EQ(editor.page(0).items, (Texts{"10", "0xA", "0xa"}));
    EXPECT_EQ(editor.page(0).list.size(), 3u);
    // New selects what it added: the third entry on page 0 and the first on page 1.
    EXPECT_EQ(editor.page(0).selected, 2u);
    EXPECT_EQ(editor.page(1).selected, 0u);
}

TEST_F(EmcyEditorTest, NewStoresZeroForAnEmptyFieldWhileTheFieldStaysEmpty) {
    // Field 2 is left empty and field 10 typed as hex, to see which text the entry stores.
    EmcyPage& page = editor.page(1);
    page.inputs = inputs_with_id("5");
    page.inputs[2] = "";
    page.inputs[10] = "0x7";
    page.enable = true;
    page.alias = 8;
    ASSERT_EQ(editor.new_entry(1, messages), EntryEdit::Stored);
    const TClEmcy& entry = page.list.at(0);
    EXPECT_EQ(entry.fields[2], "0");
    EXPECT_EQ(entry.fields[10], "0x7");
    EXPECT_TRUE(entry.enable);
    EXPECT_EQ(entry.alias_sel, 8);
    // The dialog's field keeps what was typed; only the stored entry has the "0".
    EXPECT_EQ(page.inputs[2], "");
    EXPECT_EQ(page.inputs[0], "5");
}

TEST_F(EmcyEditorTest, ModifyOverwritesTheSelectedEntryAndChecksOnlyAChangedId) {
    add(0, "1");
    add(0, "2");
    add(0, "3", true, 5);
    EmcyPage& page = editor.page(0);
    // show_entry selects entry 1 and copies it into the inputs, and the later Modify calls compare
    // their ID against it.
    editor.show_entry(0, 1);
    EXPECT_EQ(page.inputs[0], "2");

    // The ID kept: no test, the other fields stored.
    page.inputs[4] = "0x44";
    page.enable = true;
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Stored);
    EXPECT_EQ(page.list[1].fields[4], "0x44");
    EXPECT_TRUE(page.list[1].enable);
    // Changed to an ID already listed: refused, nothing stored.
    page.inputs[0] = "3";
    page.inputs[4] = "9";
    // A refused Modify stores none of the fields: field 4 keeps 0x44, not the 9 typed with it.
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Refused);
    EXPECT_EQ(page.list[1].fields[4], "0x44");
    // Changed to an empty ID: refused.
    page.inputs[0] = "";
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Refused);
    // Changed to a new ID: the item follows.
    page.inputs[0] = "20";
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Stored);
    // The list text changes with the ID and keeps the entry's place, between 1 and 3.
    EXPECT_EQ(page.items, (Texts{"1", "20", "3"}));
    EXPECT_EQ(page.list[1].id_dev(), "20");
    EXPECT_EQ(page.list[1].fields[4], "9");
    EXPECT_EQ(messages.texts, (Texts{"Index Not Valid", "Index Not Valid"}));
}

TEST_F(EmcyEditorTest, DeleteLeavesNothingSelectedSoModifyThenDoesNothing) {
    add(1, "1");
    add(1, "2");
    add(1, "3");
    EmcyPage& page = editor.page(1);
    // Entry 1, ID 2, is selected and deleted; ID 3 moves up to position 1.
    editor.show_entry(1, 1);
    EXPECT_TRUE(editor.delete_entry(1));
    EXPECT_EQ(page.items, (Texts{"1", "3"}));
    EXPECT_EQ(page.list[1].id_dev(), "3");
    EXPECT_FALSE(page.selected);
    EXPECT_EQ(page.inputs[0], "2");  // the fields keep the removed entry
    // A second delete with nothing selected removes nothing and returns false.
    EXPECT_FALSE(editor.delete_entry(1));
    page.inputs[0] = "7";
    // With nothing selected Modify stores nothing and, unlike a refusal, shows no message.
    EXPECT_EQ(editor.modify_entry(1, messages), EntryEdit::NothingSelected);
    EXPECT_EQ(page.items, (Texts{"1", "3"}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EmcyEditorTest, ShowEntryLeavesTheAliasGroupForAliasesWithoutAButton) {
    // bypass_set 6 is alias 3; 20 is 16+4, alias 10, not enabled; 31 is 16+8+4+2+1, alias 15 and
    // enabled.
    load({emcy_row("1", "6"), emcy_row("2", "20"), emcy_row("3", "31")});
    EmcyPage& page = editor.page(0);
    EXPECT_EQ(page.alias, 3);
    editor.show_entry(0, 1);  // alias 10: no button
    EXPECT_EQ(page.alias, 3);
    EXPECT_FALSE(page.enable);
    editor.show_entry(0, 2);  // alias 15, enabled
    EXPECT_EQ(page.alias, 3);
    EXPECT_TRUE(page.enable);
    // The entry keeps alias 15 though the page's alias stays at 3 from the first entry.
    EXPECT_EQ(page.list[2].alias_sel, 15);
    EXPECT_EQ(page.selected, 2u);
}

TEST_F(EmcyEditorTest, ResetEmptiesBothPages) {
    add(0, "1", true, 4);
    add(1, "2", true, 2);
    // reset clears both pages, including the inputs, enable flag and alias shown.
    editor.reset();
    for (int direction : {0, 1}) {
        const EmcyPage& page = editor.page(direction);
        EXPECT_TRUE(page.list.empty());
        EXPECT_TRUE(page.items.empty());
        EXPECT_FALSE(page.selected);
        EXPECT_EQ(page.inputs, Inputs{});
        EXPECT_FALSE(page.enable);
        EXPECT_EQ(page.alias, 0);
    }
    save();
    // With both lists empty the save writes only the empty root, ended by CR LF.
    EXPECT_EQ(test::read_file(file()), "<emcydef/>\r\n");
}

TEST_F(EmcyEditorTest, SaveOrdersEachListByIdWithoutTouchingTheListBoxes) {
    for (const char* id : {"7", "3", "5"}) add(0, id);
    for (const char* id : {"10", "0xA", "9"}) add(1, id);
    save();
    // Page 0 saves 3, 5, 7 with bypass_set 0. Page 1 saves 9, then 0xA and 10, both worth 10, with
    // the later-added 0xA first as ties go; each has bypass_set 32 for direction 1.
    EXPECT_EQ(saved_ids(file()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"3", "0"}, {"5", "0"}, {"7", "0"}, {"9", "32"}, {"0xA", "32"}, {"10", "32"}}));
    // The list boxes keep the order of entry; only the file is sorted.
    EXPECT_EQ(editor.page(0).items, (Texts{"7", "3", "5"}));
    EXPECT_EQ(editor.page(1).items, (Texts{"10", "0xA", "9"}));
}

TEST(EmcySaveOrderTest, AscendingKeysLaterPositionFirstAndNoKeyLeftOut) {
    struct Case {
        // order lists positions in keys by ascending key, ties by later position first: {7, 3, 5}
        // gives position 1 (3), then 2 (5), then 0 (7).
        std::vector<std::int32_t> keys;
        std::vector<std::size_t> order;
    };
    // {999999, 5, 999999} puts 5 first, then the two equal keys with position 2 before 0. The
    // lowest 32-bit key is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int.
    const Case cases[] = {
        {{}, {}},
        {{7, 3, 5}, {1, 2, 0}},
        {{10, 10, 10}, {2, 1, 0}},
        {{999999, 5, 999999}, {1, 2, 0}},
        // Beyond the ceiling of the old ordering: still written, in key order.
        {{1000000, 999999, 2147483647, 1000000}, {1, 3, 0, 2}},
        {{0, -1, -2147483647 - 1}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emcy::save_order(c.keys), c.order);
    }
}

TEST_F(EmcyEditorTest, AnIdThatDoesNotConvertStopsTheSaveBeforeAnythingIsWritten) {
    // The file starts as an empty document, so an unchanged file shows the save wrote nothing.
    test::write_file(file(), "<emcydef/>");
    add(0, "1");
    add(1, "2");
    // "two" is the second entry on page 1, whose list is named From CAN 1 in the reason.
    add(1, "two");
    const Outcome saved = save();
    EXPECT_FALSE(saved.done);
    ASSERT_EQ(saved.errors.size(), 1u);
    // The place names the document and the id_dev field but no record; the entry is located in the
    // reason text instead.
    EXPECT_EQ(saved.errors[0].place, (Place{.document = "emcydef.xml", .field = "id_dev"}));
    const std::string& reason = saved.errors[0].reason;
    EXPECT_NE(reason.find("\"two\""), std::string::npos) << reason;
    EXPECT_NE(reason.find("entry 2 in the \"From CAN 1\" list"), std::string::npos) << reason;
    EXPECT_EQ(test::read_file(file()), "<emcydef/>");
}

// A Modify that keeps an empty list text stores "0" in the entry but leaves
// the list text empty; the save orders by the list text and refuses it.
TEST_F(EmcyEditorTest, TheSaveOrdersByTheListTextNotByTheEntry) {
    test::write_file(file(), "<emcydef/>");
    add(0, "4");
    // Both the list text and the ID field are emptied, so Modify sees the ID as unchanged and does
    // not check it.
    editor.page(0).items[0] = "";  // as an import of an empty ID cell leaves it
    editor.page(0).inputs[0] = "";
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Stored);
    EXPECT_EQ(editor.page(0).list[0].id_dev(), "0");
    // The save takes the empty list text as the ID, which does not convert, so it fails and the
    // file keeps its empty document.
    EXPECT_FALSE(save().done);
    EXPECT_EQ(test::read_file(file()), "<emcydef/>");
}

// Every change of the dialog is one step: undone, the document is the one
// before it, byte for byte; redone, the one after it.
TEST_F(EmcyEditorTest, EveryChangeIsUndoneAndRedoneToTheSameDocumentBytes) {
    struct Operation {
        // Each operation runs on the same freshly loaded three entries; label is the undo label it
        // must leave.
        const char* label;
        std::function<void(EmcyEditor&, MessageRecorder&)> run;
    };
    const Operation operations[] = {
        {"New entry",
         [](EmcyEditor& e, MessageRecorder& m) {
             e.page(1).inputs = inputs_with_id("9");
             e.page(1).alias = 4;
             e.new_entry(1, m);
         }},
        {"Modify entry",
         [](EmcyEditor& e, MessageRecorder& m) {
             // Entry 1 of page 0 is ID 3; field 3 and enable change, so there is something to
             // store.
             e.show_entry(0, 1);
             e.page(0).inputs[3] = "0x7F";
             e.page(0).enable = true;
             e.modify_entry(0, m);
         }},
        {"Modify entry",  // its ID too
         [](EmcyEditor& e, MessageRecorder& m) {
             e.show_entry(0, 0);
             // Entry 0 is ID 7, renamed to 2, an ID no page-0 entry holds.
             e.page(0).inputs[0] = "2";
             e.modify_entry(0, m);
         }},
        {"Delete entry",
         [](EmcyEditor& e, MessageRecorder&) {
             e.show_entry(0, 0);
             e.delete_entry(0);
         }},
        {"Modify entry",  // pending fields applied on leaving the entry
         [](EmcyEditor& e, MessageRecorder& m) {
             // Page 1's only entry is ID 5; apply_pending stores the changed field 10 as a Modify
             // would and records the same label.
             e.show_entry(1, 0);
             e.page(1).inputs[10] = "255";
             e.apply_pending(1, m);
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.label);
        // IDs 7 and 3 go to page 0 and ID 5, bypass_set 33, to page 1. Saving first gives the
        // before bytes in the editor's own format.
        load({emcy_row("7", "1"), emcy_row("3", "0"), emcy_row("5", "33")});
        ASSERT_TRUE(save().done);
        const std::string before = test::read_file(file());
        op.run(editor, messages);
        ASSERT_TRUE(editor.can_undo());
        EXPECT_EQ(editor.undo_label(), op.label);
        ASSERT_TRUE(save().done);
        const std::string after = test::read_file(file());
        // Each operation must change the file, so undo and redo below are tested against real
        // differences.
        EXPECT_NE(after, before);
        ASSERT_TRUE(editor.undo());
        // After undo no page has fields pending, whichever entry was shown.
        EXPECT_FALSE(editor.pending(0) || editor.pending(1));
        ASSERT_TRUE(save().done);
        EXPECT_EQ(test::read_file(file()), before);
        ASSERT_TRUE(editor.redo());
        ASSERT_TRUE(save().done);
        EXPECT_EQ(test::read_file(file()), after);
        EXPECT_TRUE(messages.texts.empty());
    }
}

// A refused New or Modify, and a Modify that changes nothing, are no steps.
TEST_F(EmcyEditorTest, AnOperationThatChangesNothingRecordsNoStep) {
    load({emcy_row("7", "1")});
    editor.page(0).inputs = inputs_with_id("7");
    // ID 7 is already listed, so New is refused and records no step.
    EXPECT_EQ(editor.new_entry(0, messages), EntryEdit::Refused);
    editor.show_entry(0, 0);
    // The inputs still equal entry 0, so this Modify is Stored yet changes nothing.
    EXPECT_EQ(editor.modify_entry(0, messages), EntryEdit::Stored);
    // Clearing selected leaves delete_entry nothing to remove.
    editor.page(0).selected.reset();
    EXPECT_FALSE(editor.delete_entry(0));
    EXPECT_FALSE(editor.can_undo());
    // With no step and no pending fields, the editor counts as unmodified.
    EXPECT_FALSE(editor.modified());
}

// Pending: the fields differ from the selected entry, as a Modify would
// store them.
TEST_F(EmcyEditorTest, PendingFieldsAreThoseAModifyWouldChange) {
    load({emcy_row("7", "1"), emcy_row("3", "0")});
    EmcyPage& page = editor.page(0);
    EXPECT_TRUE(editor.pending_fields(0).empty());  // the first entry shown
    // Entry 1 is ID 7 with bypass_set 1: enabled, alias 0, every text field "0". Field 1 and the
    // alias now differ from it.
    page.inputs[1] = "12";
    page.alias = 3;
    // Names come in field order, the alias after the text fields, and these same changes count as
    // a modification.
    EXPECT_EQ(editor.pending_fields(0), (Texts{"Mask_error_code", "Allias use"}));
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(editor.pending_question(0),
              "\"From CAN 0\", entry 1 (ID 7): Mask_error_code, Allias use changed without "
              "Modify.");
    page.inputs[1] = "0";  // back to its text
    page.alias = 0;
    EXPECT_FALSE(editor.pending(0));
    page.inputs[2] = "";  // an empty field stores "0", as the entry holds
    EXPECT_FALSE(editor.pending(0));
    page.enable = false;  // the entry is enabled
    EXPECT_EQ(editor.pending_fields(0), Texts{"Enabled_Translate"});
    // discard_pending copies the selected entry back into the inputs, so enable is set again and
    // nothing is modified.
    editor.discard_pending(0);
    EXPECT_FALSE(editor.pending(0));
    EXPECT_TRUE(page.enable);
    EXPECT_FALSE(editor.modified());
    // Nothing selected: fields typed are for a New, not pending.
    ASSERT_TRUE(editor.delete_entry(0));
    page.inputs = inputs_with_id("44");
    EXPECT_FALSE(editor.pending(0));
}

TEST_F(EmcyEditorTest, OkAsksAboutPendingFieldsAndAppliesTheAnswer) {
    load({emcy_row("7", "1"), emcy_row("3", "33")});
    ASSERT_TRUE(save().done);
    const std::string saved = test::read_file(file());
    // Right after a save with nothing pending there is no question to ask.
    EXPECT_TRUE(editor.ok_questions(file()).empty());

    // Page 1 holds ID 3, bypass_set 33; field 4 is named Mask_Manu2 in the question.
    editor.page(1).inputs[4] = "0x55";
    const std::vector<OkQuestion> questions = editor.ok_questions(file());
    ASSERT_EQ(questions.size(), 1u);
    // Answers are keyed by question key and give the index of the choice: 0 for Apply, 1 for
    // Discard.
    EXPECT_EQ(questions[0].key, "apply_pending");
    EXPECT_EQ(questions[0].choices, (Texts{"Apply", "Discard"}));
    EXPECT_NE(questions[0].text.find("\"From CAN 1\", entry 1 (ID 3): Mask_Manu2"),
              std::string::npos)
        << questions[0].text;

    // Go back: nothing written, the fields stay.
    EXPECT_FALSE(editor.save_on_ok(file(), {}).done);
    EXPECT_EQ(test::read_file(file()), saved);
    EXPECT_TRUE(editor.pending(1));

    // Discard: the entry as it was, the fields showing it.
    EXPECT_TRUE(editor.save_on_ok(file(), {{"apply_pending", 1}}).done);
    EXPECT_EQ(test::read_file(file()), saved);
    // Discarding put back the entry's "0" in field 4, so the written file matches the earlier
    // bytes.
    EXPECT_EQ(editor.page(1).inputs[4], "0");
    EXPECT_FALSE(editor.modified());

    // Apply: written.
    editor.page(1).inputs[4] = "0x55";
    EXPECT_TRUE(editor.save_on_ok(file(), {{"apply_pending", 0}}).done);
    // Apply stores the field into the entry before writing, so the file now holds the new mask.
    EXPECT_NE(test::read_file(file()).find("mask_eq_m2=\"0x55\""), std::string::npos);
    EXPECT_FALSE(editor.modified());
}

// Apply with an ID the list holds: Modify's check refuses it; neither page is
// applied and nothing is written.
TEST_F(EmcyEditorTest, ARefusedApplyAtOkWritesNothingAndKeepsTheQuestion) {
    // IDs 7 and 8 go to page 0, ID 3 to page 1; page 0 shows ID 7 and page 1 shows ID 3.
    load({emcy_row("7", "1"), emcy_row("8", "1"), emcy_row("3", "33")});
    ASSERT_TRUE(save().done);
    const std::string saved = test::read_file(file());
    editor.page(1).inputs[1] = "99";  // would apply
    // Changing page 0's shown ID to 8 makes its pending Modify collide with the other entry.
    editor.page(0).inputs[0] = "8";   // the other entry's ID
    const Outcome outcome = editor.save_on_ok(file(), {{"apply_pending", 0}});
    EXPECT_FALSE(outcome.done);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_NE(outcome.errors[0].reason.find("Index Not Valid"), std::string::npos);
    EXPECT_NE(outcome.errors[0].reason.find("\"From CAN 0\""), std::string::npos);
    EXPECT_EQ(test::read_file(file()), saved);
    // Page 1's change, valid on its own, is not stored either, and no undo step is left.
    EXPECT_EQ(editor.page(1).list[0].fields[1], "0");
    EXPECT_FALSE(editor.can_undo());
    // The question and both pages' pending fields remain, so the user can answer again.
    EXPECT_EQ(editor.ok_questions(file()).size(), 1u);
    EXPECT_TRUE(editor.pending(0) && editor.pending(1));
}

TEST_F(EmcyEditorTest, CancelDiscardsPendingFieldsWithTheChanges) {
    load({emcy_row("7", "1")});
    add(0, "9");
    editor.show_entry(0, 0);
    editor.page(0).inputs[5] = "3";
    // revert drops the added entry and the typed field, back to the loaded document.
    editor.revert();
    EXPECT_FALSE(editor.modified());
    EXPECT_EQ(editor.page(0).items, Texts{"7"});
    EXPECT_EQ(editor.page(0).inputs[5], "0");
}

// Find: in the IDs, upper and lower case alike, page by page after the place
// given, round to the start.
TEST_F(EmcyEditorTest, FindLooksForTheIdAfterThePlaceAndWrapsRound) {
    // bypass_set 0 puts 0x1A and 5 on page 0, and 32 puts 0x1b and 0X1C on page 1.
    load({emcy_row("0x1A", "0"), emcy_row("5", "0"), emcy_row("0x1b", "32"),
          emcy_row("0X1C", "32")});
    const auto at = [](int page, std::size_t position) {
        return RecordPlace{page, position, std::nullopt, "id_dev"};
    };
    EXPECT_EQ(editor.find("0x1", std::nullopt), at(0, 0));
    // From (0, 0) the next place is 5, no match, so the search moves to page 1 and finds 0x1b.
    EXPECT_EQ(editor.find("0x1", at(0, 0)), at(1, 0));
    EXPECT_EQ(editor.find("0X1", at(1, 0)), at(1, 1));
    EXPECT_EQ(editor.find("0x1", at(1, 1)), at(0, 0));  // round to the start
    EXPECT_EQ(editor.find("5", at(0, 1)), at(0, 1));    // the only one: itself
    // A search text may be any part of the ID: "1b" matches 0x1b.
    EXPECT_EQ(editor.find("1b", at(0, 1)), at(1, 0));
    EXPECT_EQ(editor.find("7", std::nullopt), std::nullopt);
    // An empty search text finds nothing.
    EXPECT_EQ(editor.find("", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace fenwarp
