/*
 * Checks that a compile run through update_device leaves in the project's bin folder, beside the
 * bank files and the listing, a record of SHA-256 digests of its outputs and of the documents it
 * looked for. It also checks that read_bank_set hands back images and record only when the folder
 * matches that record. Each refusal is an Error whose text names the file at fault and asks to run
 * Update Device again. The record's text form is parsed back and its damaged lines told apart. A
 * compile stopped before each of its renames in turn is shown never to leave a folder taken as a
 * mix of two compiles.
 */
#include "core/banks/bank_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bank_test_project.h"
#include "core/banks/bank_files.h"
#include "core/banks/update_device.h"
#include "core/error.h"
#include "core/output_file.h"
#include "core/sha256.h"

namespace fenwarp {
namespace {

using test::BankProject;
using ::testing::HasSubstr;

// A project whose bank 1 holds one SDO record of `index`.
void write_project(const BankProject& project, const std::string& index) {
    // Only pargen and the sdo table are written; the four other tables stay absent, and the
    // compile meets them as missing documents.
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", index)});
}

// Each compile answers the check with UpdateAnyway and keeps its messages in a local recorder that
// no test reads.
UpdateDeviceResult compile(const BankProject& project, BankImages& images) {
    MessageRecorder messages;
    return update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
}

// Gives the text of the Error that read_bank_set throws, or an empty string when the folder is
// accepted. An empty string contains none of the texts the cases look for, so a spoiled folder
// that is taken fails the test.
std::string refusal(const std::filesystem::path& bin) {
    try {
        read_bank_set(bin);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(BankSetTest, ACompileRecordsWhatItReadAndWroteAndThePatchTakesIt) {
    BankProject project;
    write_project(project, "0x2000");
    BankImages images;
    const UpdateDeviceResult result = compile(project, images);
    ASSERT_TRUE(result.every_file_written());
    ASSERT_TRUE(result.set);
    const VerifiedBanks verified = read_bank_set(project.path() / "bin");
    EXPECT_EQ(verified.images.banks, images.banks);
    // The images read back equal those the compile built, and the record on disk holds the same
    // outputs as the record the compile returned.
    EXPECT_EQ(verified.set.outputs, result.set->outputs);
    // The documents as the compile read them, missing ones with no digest.
    const FileDigests expected = {
        {"../pargen.xml", sha256_hex(test::default_pargen())},
        {"../sdo.xml", sha256_hex(test::read_file(project.path() / "sdo.xml"))},
        {"../rpdodef.xml", ""},
        {"../sdopdo.xml", ""},
        {"../emcydef.xml", ""},
        {"../emcyword.xml", ""}};
    // Document names are kept relative to the bin folder, so each begins with ../; an absent table
    // is listed with an empty digest rather than left out.
    EXPECT_EQ(verified.set.documents, expected);
    EXPECT_EQ(verified.set.outputs.size(), 6u);
    // The first output is bank1.bin, and its digest is that of the file's bytes as written.
    EXPECT_EQ(verified.set.outputs[0].sha256,
              sha256_hex(test::read_file(project.path() / "bin" / "bank1.bin")));
}

// The bank file of another compile copied in, a file missing, cut or
// changed, an older compile without a record, a damaged record: refused,
// naming what is wrong and what to do.
TEST(BankSetTest, AFolderThatIsNotOneCompilesOutputIsRefused) {
    BankProject other;
    // A second project with another SDO index gives bank files and a listing that differ from the
    // ones spoiled below, so copying them in is a real change.
    write_project(other, "0x3000");
    BankImages other_images;
    ASSERT_TRUE(compile(other, other_images).every_file_written());

    struct Case {
        // what labels the case in failure output, spoil damages the bin folder after a good
        // compile, and named is text the refusal must contain.
        const char* what;
        std::function<void(const std::filesystem::path& bin)> spoil;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"bank1 of another compile",
         [&](const auto& bin) {
             std::filesystem::copy_file(other.path() / "bin" / "bank1.bin", bin / "bank1.bin",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "bank1.bin"},
        {"bank5 missing", [](const auto& bin) { std::filesystem::remove(bin / "bank5.bin"); },
         "bank5.bin"},
        {"bank2 cut", [](const auto& bin) { std::filesystem::resize_file(bin / "bank2.bin", 100); },
         "bank2.bin"},
        {"listing of another compile",
         [&](const auto& bin) {
             std::filesystem::copy_file(other.path() / "bin" / "bankg.c", bin / "bankg.c",
                                        std::filesystem::copy_options::overwrite_existing);
         },
         "bankg.c"},
        {"no record", [](const auto& bin) { std::filesystem::remove(bin / bank_set_name); },
         "there is no bankset.sha256"},
        {"record cut",
         [](const auto& bin) { std::filesystem::resize_file(bin / bank_set_name, 100); },
         "bankset.sha256 is damaged"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh project and compile, so one case's damage never carries into
        // the next.
        BankProject project;
        write_project(project, "0x2000");
        BankImages images;
        ASSERT_TRUE(compile(project, images).every_file_written());
        c.spoil(project.path() / "bin");
        const std::string reason = refusal(project.path() / "bin");
        EXPECT_THAT(reason, HasSubstr(c.named)) << c.what;
        // Beside naming the fault, every refusal tells the user how to get a whole set again.
        EXPECT_THAT(reason, HasSubstr("run Update Device again")) << c.what;
    }
}

TEST(BankSetTest, RecordTextReadsBackAndDamageIsToldApart) {
    BankSet set;
    // Digests are 64 characters, the length of a SHA-256 hex digest; a document with an empty
    // digest is one the compile did not find.
    set.outputs = {{"bank1.bin", std::string(64, 'a')}, {"bankg.c", std::string(64, '0')}};
    set.documents = {{"../sdo.xml", ""}, {"../pargen.xml", std::string(64, 'f')}};
    const std::optional<BankSet> back = BankSet::parse(set.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->outputs, set.outputs);
    EXPECT_EQ(back->documents, set.documents);
    // A well formed line is 64 lowercase hex digits, two spaces, the name and a newline. Each
    // damaged text breaks one of these: no final newline, uppercase digits, 63 digits, a single
    // space, no name, a non-hex digit.
    const std::string good = std::string(64, 'a') + "  bank1.bin\n";
    for (const std::string& damaged :
         {good.substr(0, good.size() - 1), std::string(64, 'A') + "  bank1.bin\n",
          std::string(63, 'a') + "  bank1.bin\n", std::string(64, 'a') + " bank1.bin\n",
          std::string(64, 'a') + "  \n", std::string(64, 'g') + "  bank1.bin\n"}) {
        EXPECT_FALSE(BankSet::parse(damaged)) << damaged;
    }
    EXPECT_TRUE(BankSet::parse(good));
}

// A compile stopped before any of its renames, as a kill would stop it, never
// leaves a folder that the patch takes as a set other than one whole
// compile's: the earlier one or the new one.
TEST(BankSetTest, ACompileStoppedAnywhereLeavesNoMixedSetThatIsTaken) {
    // Two throwaway compiles, SDO index 0x2000 then 0x2001, give the only two image sets a folder
    // may be taken as.
    BankImages first_images;
    BankImages second_images;
    {
        BankProject scratch;
        write_project(scratch, "0x2000");
        compile(scratch, first_images);
        write_project(scratch, "0x2001");
        compile(scratch, second_images);
    }
    // The two sets must differ, or the checks below could not tell a mixed or stale set from the
    // new one.
    ASSERT_NE(first_images.banks, second_images.banks);
    bool stopped = true;
    // With renames set to N, the compile runs its first N renames and throws SimulatedStop before
    // the next. N grows from 0 until a compile runs through, when stopped stays false and the loop
    // ends.
    for (std::size_t renames = 0; stopped; ++renames) {
        BankProject project;
        write_project(project, "0x2000");
        BankImages images;
        // The first compile lays down a whole earlier set; the second, with index 0x2001, is the
        // one cut short.
        ASSERT_TRUE(compile(project, images).every_file_written());
        write_project(project, "0x2001");
        stopped = false;
        try {
            // The stop object ends with the try block, before the folder is read.
            ScopedStopBeforeRename stop(renames);
            compile(project, images);
        } catch (const SimulatedStop&) {
            stopped = true;
        }
        try {
            const VerifiedBanks taken = read_bank_set(project.path() / "bin");
            EXPECT_TRUE(taken.images.banks == first_images.banks ||
                        taken.images.banks == second_images.banks)
                << "a mixed set taken, stopped before rename " << renames + 1;
            // Once the compile was stopped, a folder that is still taken must hold the new
            // compile's banks, not the earlier ones.
            EXPECT_FALSE(stopped && taken.images.banks != second_images.banks);
        } catch (const Error& e) {
            // A refusal is allowed only after a stop, and then it must still carry the advice to
            // run Update Device again.
            EXPECT_TRUE(stopped) << e.what();
            EXPECT_THAT(e.what(), HasSubstr("run Update Device again"));
        }
    }
}

}  // namespace
}  // namespace fenwarp
