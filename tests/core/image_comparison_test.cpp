// Compare with image: the banks of an image or bin folder against the project
// as it would compile now, as `fenwarp-cli diff` reports them.
#include "core/firmware/image_comparison.h"

#include <gtest/gtest.h>

#include "bank_test_project.h"
#include "core/banks/update_device.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

// The fixture builds a project with a bin folder, the default pargen.xml and an sdo.xml whose
// second row has index 0x2000, then writes its banks, so that bin matches the project as it
// compiles at start.
class ImageComparisonTest : public ::testing::Test {
  protected:
    ImageComparisonTest() {
        fs::create_directories(project / "bin");
        test::write_file(project / "pargen.xml", test::default_pargen());
        write_sdo("0x2000");
        BankImages images;
        MessageRecorder messages;
        EXPECT_TRUE(update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway)
                        .every_file_written());
    }
    // Rewrites sdo.xml with two rows. Only the second row's index changes between calls, so the
    // first row is the same in every version.
    void write_sdo(const std::string& index) {
        test::write_file(
            project / "sdo.xml",
            test::document("sdo", {test::sdo_row("0", "0x1000"), test::sdo_row("0", index, "3")}));
    }
    test::TempDir project;
};

TEST_F(ImageComparisonTest, OneFieldChangedIsNamedWithItsOldAndNewValue) {
    const fs::path bin = project / "bin";
    // A bin folder, or any bank file inside it, is compared as the whole folder. An .sx image is
    // compared as itself.
    for (const fs::path& chosen : {bin, bin / "bank1.bin", bin / "bank5.bin"}) {
        EXPECT_EQ(comparison_source(chosen), bin) << chosen;
    }
    EXPECT_EQ(comparison_source(project / "New_Brax_Traslate.sx"),
              project / "New_Brax_Traslate.sx");

    ImageComparison same = compare_with_project(bin / "bank1.bin", project.path());
    ASSERT_TRUE(same.outcome.done);
    EXPECT_TRUE(same.diff.equal());

    // The banks were written with 0x2000, so the project now differs from bin in this one field.
    write_sdo("0x2001");
    const ImageComparison changed = compare_with_project(bin / "bank1.bin", project.path());
    ASSERT_TRUE(changed.outcome.done);
    ASSERT_EQ(changed.diff.tables.size(), 1u);
    EXPECT_STREQ(changed.diff.tables[0].document, "sdo.xml");
    ASSERT_EQ(changed.diff.tables[0].changes.size(), 1u);
    const RecordChange& record = changed.diff.tables[0].changes[0];
    // Record 2 is the second sdo row, the one that write_sdo changed.
    EXPECT_EQ(record.record_b, 2u);
    ASSERT_EQ(record.fields.size(), 1u);
    EXPECT_EQ(record.fields[0].field, "IndexA");
    const std::string text = comparison_text(changed);
    // rfind with position 0 tests for a prefix. Side A names the bin folder even though bank1.bin
    // was chosen.
    EXPECT_EQ(text.rfind("A (old): " + bin.string() + "\nB (new): " + project.path().string(), 0),
              0u)
        << text;
    EXPECT_NE(text.find("sdo.xml:\n  record 2 changed: IndexA " + record.fields[0].before + " -> " +
                        record.fields[0].after + "\n"),
              std::string::npos)
        << text;
    // The missing tables are the compile's warnings, said under the differences.
    EXPECT_NE(text.find("Compile warning in B: File EMCY xml not found"), std::string::npos)
        << text;
    // The compile warnings appear in the text, not as errors in the outcome.
    EXPECT_EQ(changed.outcome.errors.size(), 0u);
}

// What cannot be read, on either side, is no comparison: the reason names it.
TEST_F(ImageComparisonTest, ASideThatCannotBeReadIsNotCompared) {
    // Side A fails here because the file is not an image.
    test::write_file(project / "bad.sx", "not an image\n");
    ImageComparison bad = compare_with_project(project / "bad.sx", project.path());
    EXPECT_FALSE(bad.outcome.done);
    ASSERT_EQ(bad.outcome.errors.size(), 1u);
    EXPECT_EQ(bad.outcome.errors[0].headline, "Cannot compare");
    EXPECT_EQ(bad.outcome.errors[0].place, Place{(project / "bad.sx").string()});

    // Without pargen.xml the project cannot compile, so side B fails.
    fs::remove(project / "pargen.xml");
    ImageComparison no_compile = compare_with_project(project / "bin", project.path());
    EXPECT_FALSE(no_compile.outcome.done);
    EXPECT_FALSE(no_compile.outcome.errors.empty());
    // Nothing was written into the bin folder by the comparison.
    EXPECT_TRUE(fs::exists(project / "bin" / "bankset.sha256"));
}

}  // namespace
}  // namespace fenwarp
