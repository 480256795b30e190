/*
 * Tests StringPicker, which reads the XML file at strings_path and fills its string slots from the
 * root's children by position, reporting the result as an outcome with filled and ignored counts.
 * Each load overwrites only the slots its document reaches and leaves the rest as they were. A
 * failed load leaves every slot unchanged. Selection numbers rows from 1 and indices from 0. Each
 * test gets a fresh picker and its own temporary folder, so strings_path is set before the first
 * load.
 */
#include "core/xml/string_picker.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace fenwarp {
namespace {

class StringPickerTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    StringPicker picker;
};

// No strings_path is set here, so the load finds no file, reports one error and leaves every slot
// empty; row 1 is the first row, index 0.
TEST_F(StringPickerTest, WithoutADocumentSaysSoAndKeepsTheStrings) {
    StringPicker::LoadResult result = picker.load();
    EXPECT_FALSE(result.outcome.done);
    ASSERT_EQ(result.outcome.errors.size(), 1u);
    EXPECT_EQ(result.outcome.errors[0].headline, "File strings XML not found");
    EXPECT_EQ(result.outcome.errors[0].reason, "no such file");
    EXPECT_EQ(picker.string_at(0), "");
    EXPECT_EQ(picker.current_row(), 1);
}

TEST_F(StringPickerTest, FillsByPositionKeepsTheRestAndRemembersTheSelection) {
    picker.strings_path = dir / "s.xml";
    test::write_file(picker.strings_path,
                     "<s><a>zero</a><b>o<i>n</i>e</b><c><![CDATA[two]]></c><d>three</d></s>");
    // The first document fills slots 0 to 3, so the second one below has an older string to leave
    // in place.
    ASSERT_EQ(picker.load().filled, 4u);
    // Three children overwrite only slots 0, 1 and 2; slot 3 keeps "three".
    test::write_file(picker.strings_path, "<s><x>0</x><y>1</y><z>2</z></s>");
    StringPicker::LoadResult result = picker.load();
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_TRUE(result.outcome.warnings.empty());
    EXPECT_EQ(result.filled, 3u);
    EXPECT_EQ(picker.string_at(2), "2");
    EXPECT_EQ(picker.string_at(3), "three");  // not reached by the second document

    // Rows are one more than indices: row 2 selects index 1, and row 6 selects index 5, which
    // current_row gives back as 6.
    EXPECT_EQ(picker.select_row(2), "Sel str: 1");
    EXPECT_EQ(picker.selected_index, 1);
    EXPECT_EQ(picker.select_row(6), "Sel str: 5");
    EXPECT_EQ(picker.current_row(), 6);
}

// They are not dropped without a word: a warning names the first of them.
TEST_F(StringPickerTest, ChildrenBeyondTheLastRowAreIgnoredWithAWarning) {
    picker.strings_path = dir / "s.xml";
    std::string text = "<s>";
    // 1005 children against slots 0 to 999: the first 1000 fill them and the last 5 are counted as
    // ignored.
    for (int i = 0; i < 1005; ++i) text += "<t>" + std::to_string(i) + "</t>";
    test::write_file(picker.strings_path, text + "</s>");
    StringPicker::LoadResult result = picker.load();
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_EQ(result.filled, 1000u);
    EXPECT_EQ(result.ignored, 5u);
    ASSERT_EQ(result.outcome.warnings.size(), 1u);
    EXPECT_EQ(result.outcome.warnings[0].place,
              (Place{.document = picker.strings_path.string(), .record = 1001}));
    EXPECT_EQ(result.outcome.warnings[0].reason, "5 strings beyond index 999 are not shown");
    EXPECT_EQ(picker.string_at(999), "999");
}

TEST_F(StringPickerTest, AFaultyDocumentIsAReadingError) {
    picker.strings_path = dir / "s.xml";
    test::write_file(picker.strings_path, "<s><t>kept</t></s>");
    picker.load();
    // The root is never closed, so the second load fails as a reading error.
    test::write_file(picker.strings_path, "<s><t>new</t>");
    StringPicker::LoadResult result = picker.load();
    EXPECT_FALSE(result.outcome.done);
    ASSERT_EQ(result.outcome.errors.size(), 1u);
    EXPECT_EQ(result.outcome.errors[0].headline, "Error in reading file XML");
    // The place only has to start with the file's path; more may follow it.
    EXPECT_EQ(result.outcome.errors[0].place.document.find(picker.strings_path.string()), 0u);
    // The failed load keeps what the earlier good load put in slot 0.
    EXPECT_EQ(picker.string_at(0), "kept");
}

}  // namespace
}  // namespace fenwarp
