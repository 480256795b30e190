#include "core/documents/pargen/pargen_editor.h"

#include <gtest/gtest.h>

#include "core/documents/xml_document.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Fields = std::vector<std::string>;

Fields fields(const PargenEditor& e) {
    return {e.fields().begin(), e.fields().end()};
}

class PargenEditorTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "pargen.xml";
    PargenEditor editor;
};

TEST_F(PargenEditorTest, ADefaultSaveWritesTheNineElementsInOrder) {
    ASSERT_TRUE(editor.save_document(file).clean());
    EXPECT_EQ(test::read_file(file),
              "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
              "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
              "<ser>0</ser><devid>0</devid></ParametriGenerali>\r\n");
}

TEST_F(PargenEditorTest, LoadReadsChildrenByPositionWhateverTheirNames) {
    test::write_file(file, "<p><a>7</a><b>333</b><c>9</c><d> 500</d><e>x</e><f>5</f></p>");
    EXPECT_TRUE(editor.load(file).clean());
    EXPECT_EQ(fields(editor), (Fields{"7", "333", "9", " 500", "x"}));

    ASSERT_TRUE(editor.save_document(file).done);  // written exactly as held
    PargenEditor again;
    EXPECT_TRUE(again.load(file).clean());
    EXPECT_EQ(fields(again), (Fields{"7", "333", "9", " 500", "x"}));
}

TEST_F(PargenEditorTest, MissingFileSaysSoAndKeepsTheFields) {
    editor.set_field(PargenEditor::BaudA, "125");
    const Outcome loaded = editor.load(file);
    EXPECT_FALSE(loaded.done);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].headline, "File XML not found");
    EXPECT_EQ(loaded.errors[0].place, Place{"pargen.xml"});
    EXPECT_EQ(editor.field(PargenEditor::BaudA), "125");
}

// The error names the element expected where the document ends.
TEST_F(PargenEditorTest, AShortDocumentFillsWhatItHasThenReportsAReadingError) {
    test::write_file(file,
                     "<ParametriGenerali><idA>3</idA><BoudA>20</BoudA><idB>4</idB>"
                     "</ParametriGenerali>");
    const Outcome loaded = editor.load(file);
    EXPECT_FALSE(loaded.done);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].headline, "Error in reading file XML");
    EXPECT_EQ(loaded.errors[0].place, (Place{.document = "pargen.xml", .field = "BoudB"}));
    EXPECT_EQ(loaded.errors[0].reason, "missing element");
    EXPECT_EQ(fields(editor), (Fields{"3", "20", "4", "250", "1000"}));
}

TEST_F(PargenEditorTest, AMalformedDocumentChangesNothingOnDiskOrInTheFields) {
    const std::string broken = "<ParametriGenerali><idA>3</idA><BoudA>";
    test::write_file(file, broken);
    const Outcome loaded = editor.load(file);
    EXPECT_FALSE(loaded.done);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].headline, "Error in reading file XML");
    // Where the parser stopped, as the check and the compile say it.
    EXPECT_EQ(loaded.errors[0].place, (Place{.document = "pargen.xml", .line = 1, .column = 38}));
    EXPECT_EQ(fields(editor), (Fields{"1", "10", "1", "250", "1000"}));
    EXPECT_EQ(test::read_file(file), broken);
}

// A control character pasted into a field would make a document no parser
// reads back: the save refuses it, naming the field, and keeps the old file.
TEST_F(PargenEditorTest, ACharacterXmlDoesNotAllowIsRefusedNamingTheField) {
    struct Case {
        std::size_t field;
        std::string text;
        const char* named;  // empty: the text is saved
    };
    const Case cases[] = {
        {PargenEditor::DevIdA, "1\x01", "field idA (CAN 0 DevID) holds the character U+0001"},
        {PargenEditor::BaudA, "125\x1F",
         "field BoudA (CAN 0 Baud rate) holds the character U+001F"},
        {PargenEditor::DevIdB, "\x0B", "field idB (CAN 1 DevID) holds the character U+000B"},
        {PargenEditor::BaudB, "250\xEF\xBF\xBF",
         "field BoudB (CAN 1 Baud rate) holds the character U+FFFF"},
        {PargenEditor::SdoTimeout, std::string("10\0", 3),
         "field timeoutsdo (SDO Timeout (1/10 ms)) holds the character U+0000"},
        // Tab, line feed and DEL are XML characters.
        {PargenEditor::SdoTimeout, "1\t0\n0\x7F", ""},
        {PargenEditor::DevIdA, "\xC3\xA9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        test::write_file(file, "old");
        PargenEditor edited;
        edited.set_field(c.field, c.text);
        if (*c.named == '\0') {
            ASSERT_TRUE(edited.save_document(file).clean());
            PargenEditor again;
            EXPECT_TRUE(again.load(file).clean());
            EXPECT_EQ(again.field(c.field), c.text);
            continue;
        }
        const Outcome saved = edited.save_document(file);
        EXPECT_FALSE(saved.done);
        ASSERT_EQ(saved.errors.size(), 1u);
        const Problem& refused = saved.errors[0];
        EXPECT_NE(refused.headline.find(std::string("pargen.xml: ") + c.named), std::string::npos)
            << refused.headline;
        // The place is the element; the reason the character.
        EXPECT_EQ(refused.place.document, "pargen.xml");
        EXPECT_EQ(std::string(c.named).find("field " + refused.place.field + " ("), 0u)
            << refused.place.field;
        EXPECT_EQ(refused.reason.rfind("holds the character U+", 0), 0u) << refused.reason;
        EXPECT_EQ(test::read_file(file), "old");
    }
}

TEST_F(PargenEditorTest, SaveIntoAMissingFolderIsNotDoneAndWritesNothing) {
    const Outcome saved = editor.save_document(dir / "gone" / "pargen.xml");
    EXPECT_FALSE(saved.done);
    ASSERT_EQ(saved.errors.size(), 1u);
    EXPECT_EQ(saved.errors[0].place, Place{"pargen.xml"});
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

// Each changed field is one step named after it; a field set to the text it
// holds is none. Cancel goes back to the last load or save, whatever was
// undone or redone meanwhile, and nothing of it can be redone afterwards.
TEST_F(PargenEditorTest, FieldChangesAreUndoneRedoneAndRevertedToTheLastLoadOrSave) {
    test::write_file(file, "<p><a>7</a><b>125</b><c>9</c><d>500</d><e>20</e></p>");
    ASSERT_TRUE(editor.load(file).clean());
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.can_undo());
    EXPECT_FALSE(editor.set_field(PargenEditor::DevIdA, "7"));
    EXPECT_FALSE(editor.can_undo());

    EXPECT_TRUE(editor.set_field(PargenEditor::DevIdA, "8"));
    EXPECT_TRUE(editor.set_field(PargenEditor::SdoTimeout, "30"));
    EXPECT_TRUE(editor.modified());
    EXPECT_EQ(editor.undo_label(), "SDO Timeout (1/10 ms)");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(fields(editor), (Fields{"8", "125", "9", "500", "20"}));
    EXPECT_EQ(editor.redo_label(), "SDO Timeout (1/10 ms)");
    ASSERT_TRUE(editor.undo());
    EXPECT_FALSE(editor.modified());  // back where the load left it
    EXPECT_FALSE(editor.undo());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(fields(editor), (Fields{"8", "125", "9", "500", "20"}));
    EXPECT_TRUE(editor.modified());

    editor.revert();
    EXPECT_EQ(fields(editor), (Fields{"7", "125", "9", "500", "20"}));
    EXPECT_FALSE(editor.modified());
    EXPECT_FALSE(editor.can_undo());
    EXPECT_FALSE(editor.can_redo());

    // After a save the saved fields are the ones Cancel comes back to.
    editor.set_field(PargenEditor::BaudB, "1000");
    ASSERT_TRUE(editor.save(file).done);
    EXPECT_FALSE(editor.modified());
    editor.set_field(PargenEditor::BaudB, "10");
    editor.revert();
    EXPECT_EQ(editor.field(PargenEditor::BaudB), "1000");
}

// A save that is not done leaves the changes to be saved or discarded.
TEST_F(PargenEditorTest, ASaveThatFailsKeepsTheChangesModified) {
    editor.set_field(PargenEditor::DevIdA, "5");
    EXPECT_FALSE(editor.save(dir / "gone" / "pargen.xml").done);
    EXPECT_TRUE(editor.modified());
}

}  // namespace
}  // namespace fenwarp
