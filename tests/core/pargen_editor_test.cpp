#include "core/documents/pargen/pargen_editor.h"

#include <gtest/gtest.h>

#include "core/documents/xml_document.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Fields = std::vector<std::string>;

Fields fields(const PargenEditor& e) {
    return {e.dev_id_a, e.baud_a, e.dev_id_b, e.baud_b, e.sdo_timeout};
}

class PargenEditorTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "pargen.xml";
    PargenEditor editor;
    MessageRecorder messages;
};

TEST_F(PargenEditorTest, ADefaultSaveWritesTheNineElementsInOrder) {
    editor.save_document(file);
    EXPECT_EQ(test::read_file(file),
              "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
              "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
              "<ser>0</ser><devid>0</devid></ParametriGenerali>\r\n");
}

TEST_F(PargenEditorTest, LoadReadsChildrenByPositionWhateverTheirNames) {
    test::write_file(file, "<p><a>7</a><b>333</b><c>9</c><d> 500</d><e>x</e><f>5</f></p>");
    editor.load(file, messages);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(fields(editor), (Fields{"7", "333", "9", " 500", "x"}));

    editor.save_document(file);  // written exactly as held
    PargenEditor again;
    again.load(file, messages);
    EXPECT_EQ(fields(again), (Fields{"7", "333", "9", " 500", "x"}));
}

TEST_F(PargenEditorTest, MissingFileSaysSoAndKeepsTheFields) {
    editor.baud_a = "125";
    editor.load(file, messages);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"File XML not found"}));
    EXPECT_EQ(editor.baud_a, "125");
}

TEST_F(PargenEditorTest, AShortDocumentFillsWhatItHasThenReportsAReadingError) {
    test::write_file(file,
                     "<ParametriGenerali><idA>3</idA><BoudA>20</BoudA><idB>4</idB>"
                     "</ParametriGenerali>");
    editor.load(file, messages);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Error in reading file XML"}));
    EXPECT_EQ(fields(editor), (Fields{"3", "20", "4", "250", "1000"}));
}

TEST_F(PargenEditorTest, AMalformedDocumentChangesNothingOnDiskOrInTheFields) {
    const std::string broken = "<ParametriGenerali><idA>3</idA><BoudA>";
    test::write_file(file, broken);
    editor.load(file, messages);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"Error in reading file XML"}));
    EXPECT_EQ(fields(editor), (Fields{"1", "10", "1", "250", "1000"}));
    EXPECT_EQ(test::read_file(file), broken);
}

// A control character pasted into a field would make a document no parser
// reads back: the save refuses it, naming the field, and keeps the old file.
TEST_F(PargenEditorTest, ACharacterXmlDoesNotAllowIsRefusedNamingTheField) {
    struct Case {
        std::string PargenEditor::*field;
        std::string text;
        const char* named;  // empty: the text is saved
    };
    const Case cases[] = {
        {&PargenEditor::dev_id_a, "1\x01", "field idA (CAN 0 DevID) holds the character U+0001"},
        {&PargenEditor::baud_a, "125\x1F",
         "field BoudA (CAN 0 Baud rate) holds the character U+001F"},
        {&PargenEditor::dev_id_b, "\x0B", "field idB (CAN 1 DevID) holds the character U+000B"},
        {&PargenEditor::baud_b, "250\xEF\xBF\xBF",
         "field BoudB (CAN 1 Baud rate) holds the character U+FFFF"},
        {&PargenEditor::sdo_timeout, std::string("10\0", 3),
         "field timeoutsdo (SDO Timeout (1/10 ms)) holds the character U+0000"},
        // Tab, line feed and DEL are XML characters.
        {&PargenEditor::sdo_timeout, "1\t0\n0\x7F", ""},
        {&PargenEditor::dev_id_a, "\xC3\xA9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        test::write_file(file, "old");
        PargenEditor edited;
        edited.*c.field = c.text;
        if (*c.named == '\0') {
            edited.save_document(file);
            PargenEditor again;
            again.load(file, messages);
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(again.*c.field, c.text);
            continue;
        }
        try {
            edited.save_document(file);
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("pargen.xml: ") + c.named),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(test::read_file(file), "old");
    }
}

TEST_F(PargenEditorTest, SaveIntoAMissingFolderThrowsAndWritesNothing) {
    EXPECT_THROW(editor.save_document(dir / "gone" / "pargen.xml"), Error);
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

}  // namespace
}  // namespace fenwarp
