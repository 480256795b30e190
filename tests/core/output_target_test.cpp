// Where an output may go and what it keeps: never into a folder that is a
// link, over a read-only file or with other permissions than the file it
// replaces; and what a killed writer left beside it goes at the next write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "bank_test_project.h"
#include "core/banks/bank_files.h"
#include "core/banks/update_device.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/workbook/workbook_export.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/new_folder.h"
#include "core/output_file.h"
#include "core/shell/workspace.h"
#include "core/temporaries.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

std::string error_of(const fs::path& target, const std::string& bytes = "new") {
    try {
        write_file_atomically(target, bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A project's bin folder made a link to a folder outside: Update Device
// writes none of its six files there, and names each.
TEST(OutputTarget, AFolderThatIsALinkIsRefusedLikeALinkedFile) {
    test::BankProject project;
    project.write("pargen.xml", test::default_pargen());
    test::TempDir outside;
    test::write_file(outside / "bankg.c", "someone else's");
    fs::remove(project.path() / "bin");
    fs::create_directory_symlink(outside.path(), project.path() / "bin");
    BankImages images;
    MessageRecorder messages;
    const UpdateDeviceResult result =
        update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
    EXPECT_TRUE(result.compiled);
    EXPECT_FALSE(result.every_file_written());
    EXPECT_TRUE(result.written.empty());
    ASSERT_EQ(result.not_written.size(), 6u);
    EXPECT_NE(
        result.not_written[0].reason.find(
            "bank1.bin: its folder " + (project.path() / "bin").string() + " is a symbolic link"),
        std::string::npos)
        << result.not_written[0].reason;
    EXPECT_EQ(names_in(outside.path()), std::vector<std::string>{"bankg.c"});
    EXPECT_EQ(test::read_file(outside / "bankg.c"), "someone else's");
}

// A project folder that is itself a link is followed: the project is the
// folder it points to, named by the path chosen.
TEST(OutputTarget, AProjectFolderThatIsALinkIsFollowed) {
    test::TempDir dir;
    test::TempDir elsewhere;
    Workspace workspace(dir.path());
    fs::create_directory_symlink(elsewhere.path(), dir / "PROJECTS" / "Linked");
    workspace.open_project(dir / "PROJECTS" / "Linked");
    EXPECT_EQ(workspace.context().project_name, "/Linked");
    EXPECT_EQ(workspace.context().project_dir, fs::canonical(elsewhere.path()));
    EXPECT_TRUE(SdoEditor().save_document(workspace.context().documents.sdo).done);
    EXPECT_TRUE(fs::exists(elsewhere / "sdo.xml"));
    // As at the next start.
    workspace.close();
    EXPECT_EQ(Workspace(dir.path()).context().project_dir, fs::canonical(elsewhere.path()));
}

// A save keeps the permissions of the file it replaces; one its owner made
// read-only is refused and left as it is, whatever else may write it.
TEST(OutputTarget, ASaveKeepsTheModeAndRefusesAReadOnlyFile) {
    test::TempDir dir;
    for (mode_t mode : {0600, 0640, 0664, 0200}) {
        SCOPED_TRACE(mode);
        const fs::path file = dir / "kept.xml";
        test::write_file(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_EQ(error_of(file), "");
        EXPECT_EQ(mode_of(file), mode);
    }
    const mode_t mask = ::umask(0022);
    fs::remove(dir / "kept.xml");
    EXPECT_EQ(error_of(dir / "new.xml"), "");
    EXPECT_EQ(mode_of(dir / "new.xml"), 0644u);  // a new file: as the user's mask says
    ::umask(mask);

    for (mode_t mode : {0444, 0400, 0044, 0000}) {
        SCOPED_TRACE(mode);
        const fs::path file = dir / "locked.xml";
        test::write_file(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_EQ(error_of(file), "Cannot write file " + file.string() + ": it is read-only");
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(test::read_file(file), "old");
        fs::remove(file);
    }
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"new.xml"});
}

TEST(OutputTarget, AReadOnlyBankFileIsNamedAndStopsTheUpdate) {
    test::BankProject project;
    project.write("pargen.xml", test::default_pargen());
    test::write_file(bank_file_path(project.path(), 1), "kept");
    ASSERT_EQ(::chmod(bank_file_path(project.path(), 1).c_str(), 0444), 0);
    BankImages images;
    MessageRecorder messages;
    const UpdateDeviceResult result =
        update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
    EXPECT_FALSE(result.every_file_written());
    ASSERT_EQ(result.not_written.size(), 1u);
    EXPECT_EQ(result.not_written[0].path, bank_file_path(project.path(), 1));
    EXPECT_EQ(messages.texts.back(), "File bank1.bin not written: Cannot write file " +
                                         bank_file_path(project.path(), 1).string() +
                                         ": it is read-only");
    EXPECT_EQ(test::read_file(bank_file_path(project.path(), 1)), "kept");
}

// Temporary files a killed writer left beside the target go at its next
// write; those of other targets, those a writer still holds and links named
// like them stay.
TEST(OutputTarget, StaleTemporaryFilesOfTheTargetGoAtItsNextWrite) {
    test::TempDir dir;
    test::TempDir outside;
    test::write_file(outside / "victim", "keep");
    for (const char* name : {"sdo.xml.31337-2.tmp", "sdo.xml.7.tmp", "pdo.xml.1-1.tmp",
                             "sdo.xml.1-x.tmp", "sdo.xml.55-5.tmp"}) {
        test::write_file(dir / name, "left");
    }
    fs::create_directory(dir / "sdo.xml.8-8.tmp");  // no file of ours
    fs::create_symlink(outside / "victim", dir / "sdo.xml.77-7.tmp");
    TemporaryHold writer_at_work;
    ASSERT_TRUE(writer_at_work.take(dir / "sdo.xml.55-5.tmp"));
    TemporaryHold other;
    EXPECT_FALSE(other.take(dir / "sdo.xml.55-5.tmp"));  // one holder at a time
    EXPECT_FALSE(other.take(dir / "sdo.xml.77-7.tmp"));  // never a link

    EXPECT_EQ(error_of(dir / "sdo.xml"), "");
    EXPECT_EQ(
        names_in(dir.path()),
        (std::vector<std::string>{"pdo.xml.1-1.tmp", "sdo.xml", "sdo.xml.1-x.tmp",
                                  "sdo.xml.55-5.tmp", "sdo.xml.77-7.tmp", "sdo.xml.8-8.tmp"}));
    EXPECT_EQ(test::read_file(outside / "victim"), "keep");
}

// The scratch folders of a killed .xlsx export go at the next export of
// the same workbook.
TEST(OutputTarget, StaleScratchFoldersOfAnExportGoAtItsNextExport) {
    test::TempDir dir;
    for (const char* name : {"sdo.xlsx.12-3.d", "sdo.xlsx.2718281828.d", "rpdodef.xlsx.1-1.d"}) {
        fs::create_directory(dir / name);
        test::write_file(dir / name / "table.xlsx", "half");
    }
    write_table_workbook(sdo_table(), {}, dir / "sdo.xlsx");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"rpdodef.xlsx.1-1.d", "sdo.xlsx"}));
}

// What kill -9 leaves: the writer's temporary file, no longer held by
// anyone, goes at the next write of the document.
TEST(OutputTarget, TheTemporaryFileOfAKilledWriterGoesAtTheNextWrite) {
    test::TempDir dir;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile out(dir / "sdo.xml");
        out.write("<sdo>half");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(names_in(dir.path()).size(), 1u);  // its temporary file
    EXPECT_EQ(error_of(dir / "sdo.xml", "<sdo/>"), "");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sdo.xml"});
}

// A folder built under a hidden name appears whole or not at all; what a
// build killed part way leaves goes at the next build of the same folder.
TEST(NewFolderTest, AppearsWholeOrNotAtAllAndAKilledBuildIsRemovedByTheNext) {
    test::TempDir dir;
    const fs::path target = dir / "Q";
    {
        NewFolder building(target);
        EXPECT_EQ(building.path().parent_path(), dir.path());
        EXPECT_EQ(building.path().filename().string().rfind(".Q.", 0), 0u);
        test::write_file(building.path() / "sdo.xml", "<sdo/>");
    }  // stopped before it was placed
    EXPECT_TRUE(fs::is_empty(dir.path()));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NewFolder building(target);
        test::write_file(building.path() / "sdo.xml", "<sdo/>");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(names_in(dir.path()).size(), 1u);  // the hidden folder of the killed build

    NewFolder building(target);
    test::write_file(building.path() / "pargen.xml", "<ParametriGenerali/>");
    building.place();
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"Q"});
    EXPECT_EQ(names_in(target), std::vector<std::string>{"pargen.xml"});

    // Never over what stands there; into an empty folder only when asked.
    NewFolder again(target);
    EXPECT_THROW(again.place(), Error);
    EXPECT_THROW(again.place(true), Error);
    EXPECT_EQ(names_in(target), std::vector<std::string>{"pargen.xml"});
    fs::create_directory(dir / "empty");
    NewFolder into(dir / "empty");
    test::write_file(into.path() / "sdo.xml", "<sdo/>");
    into.place(true);
    EXPECT_EQ(names_in(dir / "empty"), std::vector<std::string>{"sdo.xml"});
}

}  // namespace
}  // namespace fenwarp
