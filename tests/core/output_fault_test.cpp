// Every kind of output, failing part way as on a full disk: the old file
// stays whole and no temporary file is left behind.
#include <gtest/gtest.h>

#include <functional>

#include "../fixtures/firmware_images.h"
#include "bank_test_project.h"
#include "core/banks/bank_files.h"
#include "core/banks/update_device.h"
#include "core/documents/csv_export.h"
#include "core/documents/pargen/pargen_editor.h"
#include "core/error.h"
#include "core/firmware/image_patch.h"
#include "core/output_file.h"
#include "core/shell/project_lock.h"

namespace fenwarp {
namespace {

// One output under test: its name for the test's label, the file that must stay whole, the writer
// that replaces it, and an optional setup run once without a fault.
struct OutputKind {
    const char* name;
    std::filesystem::path (*target)(const test::FirmwareWorkspace& ws);
    // Writes the output; a failure may throw or report and return false.
    void (*write)(test::FirmwareWorkspace& ws);
    // Run once before, without a fault.
    void (*prepare)(test::FirmwareWorkspace& ws) = nullptr;
};

// The files in the folder, the project's lock file aside (a save takes it).
std::size_t entries(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The comparison adds one for each entry other than the lock file, so a temporary left
        // beside the target raises the count and fails the check.
        count += entry.path().filename() != ProjectLock::file_name;
    }
    return count;
}

BankImages some_banks() {
    BankImages images;
    // Banks 1 to 5 each hold their own number in every byte, so a written file never equals the
    // planted text.
    for (int n = 1; n <= 5; ++n) images.bank(n).fill(static_cast<std::uint8_t>(n));
    return images;
}

class OutputFaultTest : public ::testing::TestWithParam<OutputKind> {};

TEST_P(OutputFaultTest, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    test::FirmwareWorkspace ws;
    ws.write_all();
    // Setup runs before the old text is planted, so anything it writes at the target is
    // overwritten by known bytes.
    if (GetParam().prepare) GetParam().prepare(ws);
    const auto target = GetParam().target(ws);
    test::write_file(target, "the old file");
    const std::size_t before = entries(target.parent_path());
    // Each pass fails the output at a different point; the fault object is destroyed at the end of
    // the pass, so it never reaches the next one or the final write.
    for (std::size_t fail_after : {0u, 1u, 10u}) {
        const ScopedOutputFault disk_full(fail_after);
        // Only Error is caught; any other exception ends the test as a failure.
        try {
            GetParam().write(ws);
        } catch (const Error&) {
        }
        EXPECT_EQ(test::read_file(target), "the old file") << fail_after;
        EXPECT_EQ(entries(target.parent_path()), before) << fail_after;
    }
    // With no fault in scope the same writer must change the target, which shows the checks above
    // were not passing only because nothing was written.
    GetParam().write(ws);  // and without the fault it is written
    EXPECT_NE(test::read_file(target), "the old file");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputFaultTest,
    ::testing::Values(
        OutputKind{"Document", [](const auto& ws) { return ws.context.documents.pargen; },
                   [](auto& ws) { PargenEditor().save_document(ws.context.documents.pargen); }},
        OutputKind{"Csv", [](const auto& ws) { return ws.context.project_dir / "sdo.csv"; },
                   [](auto& ws) {
                       // One line of two fields is enough to give the file new bytes.
                       CsvText csv;
                       const std::string fields[] = {"IndexA", "0x2000"};
                       csv.add_line(fields);
                       csv.save(ws.context.project_dir / "sdo.csv");
                   }},
        OutputKind{"BankFile", [](const auto& ws) { return ws.bin() / "bank2.bin"; },
                   [](auto& ws) {
                       const FilesWritten files =
                           write_bank_files(some_banks(), ws.context.project_dir);
                       // write_bank_files reports a file it could not write in not_written rather
                       // than throwing, so the first reason is thrown to make a failure count the
                       // same as for the other kinds, and to fail the unfaulted write.
                       if (!files.not_written.empty()) throw Error(files.not_written[0].reason);
                   }},
        OutputKind{"Listing", [](const auto& ws) { return ws.bin() / "bankg.c"; },
                   [](auto& ws) { write_bank_listing(some_banks(), ws.context.project_dir); }},
        OutputKind{"Image", [](const auto& ws) { return ws.output(); },
                   [](auto& ws) {
                       Progress progress;
                       ProgressMeter meter(progress, {});
                       patch_image({ws.template_file(),
                                    ws.context.project_dir,
                                    "New_Brax_Traslate.sx",
                                    ws.bin(),
                                    {true, true, false, false, false}},
                                   meter);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A bank file that could not be written is named, and the firmware dialog
// must not open: Update Device reports it did not write every file.
TEST(UpdateDeviceTest, AFileNotWrittenIsNamedAndStopsTheUpdate) {
    test::BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // A folder standing at bank2.bin's path makes that file impossible to write, and a link at the
    // listing's path must not be written through.
    std::filesystem::create_directory(bank_file_path(project.path(), 2));
    std::filesystem::create_symlink(project.path() / "elsewhere.c",
                                    bank_listing_path(project.path()));
    BankImages images;
    MessageRecorder messages;
    const UpdateDeviceResult result =
        update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
    EXPECT_TRUE(result.compiled);
    EXPECT_FALSE(result.every_file_written());
    // Two files fail, listed in the order bank2.bin then the listing.
    ASSERT_EQ(result.not_written.size(), 2u);
    EXPECT_EQ(result.not_written[0].path, bank_file_path(project.path(), 2));
    EXPECT_EQ(result.not_written[1].path, bank_listing_path(project.path()));
    // With the two failures this makes six files in all; the others are written despite the
    // failures.
    EXPECT_EQ(result.written.size(), 4u);
    ASSERT_GE(messages.texts.size(), 2u);
    // rfind with position 0 is a prefix test; the last two messages name the failed files in the
    // same order as not_written.
    EXPECT_EQ(messages.texts[messages.texts.size() - 2].rfind("File bank2.bin not written: ", 0),
              0u);
    EXPECT_EQ(messages.texts.back().rfind("File bankg.c not written: ", 0), 0u);
    EXPECT_EQ(result.messages, messages.texts);
    // The link's target was never created, so nothing was written through it.
    EXPECT_FALSE(std::filesystem::exists(project.path() / "elsewhere.c"));
}

// Without a project folder nothing is read or written, least of all at the
// root of the file system.
TEST(UpdateDeviceTest, NoProjectTouchesNothing) {
    // The test checks that no bank file appears under /bin, so it cannot tell anything if one is
    // already there.
    const bool root_had_bin =
        std::filesystem::exists("/bin/bank1.bin") || std::filesystem::exists("/bin/bankg.c");
    if (root_had_bin) GTEST_SKIP() << "/bin already holds bank files";
    test::TempDir dir;
    // Both an empty path and a folder that does not exist must be refused as not valid.
    for (const std::filesystem::path& project : {std::filesystem::path(), dir / "gone"}) {
        BankImages images;
        MessageRecorder messages;
        const UpdateDeviceResult result =
            update_device(project, images, messages, CheckAnswer::UpdateAnyway);
        EXPECT_FALSE(result.project_valid);
        EXPECT_FALSE(result.every_file_written());
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Project not valid"});
        EXPECT_TRUE(result.written.empty());
    }
    EXPECT_FALSE(std::filesystem::exists("/bin/bank1.bin"));
    EXPECT_FALSE(std::filesystem::exists("/bin/bankg.c"));
    // The missing project folder must not be created by the attempt.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

}  // namespace
}  // namespace fenwarp
