/*
 * Checks where the program keeps its working folder and what preparing that folder does. The
 * fixture lays out an installed tree in a temporary directory: PREFIX/bin beside
 * PREFIX/share/fenwarp holding help2.dat, plus an empty home. locate_program_folder takes the
 * executable's folder and the home and only works out paths. prepare_program_folder then creates
 * or fills the folder it returned. An installed layout gets a per-user folder under the home,
 * seeded once and afterwards left as the user keeps it. Every other layout in these tests works in
 * the executable's own folder, and preparing it writes nothing.
 */
#include "core/shell/program_folder.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

// An installed program: PREFIX/bin beside PREFIX/share/fenwarp with the help
// file, and an empty home.
class ProgramFolderTest : public testing::Test {
  protected:
    ProgramFolderTest() {
        fs::create_directories(bin());
        fs::create_directories(shared());
        // The help file in the shared folder is part of what makes this tree count as installed:
        // the third test shows that a share/fenwarp folder without it is not enough.
        test::write_file(shared() / "help2.dat", "shipped help");
        fs::create_directories(home());
    }
    fs::path bin() const { return dir_ / "usr" / "bin"; }
    fs::path shared() const { return dir_ / "usr" / "share" / "fenwarp"; }
    fs::path home() const { return dir_ / "home"; }

    test::TempDir dir_;
};

TEST_F(ProgramFolderTest, AnInstalledProgramWorksInTheUsersHome) {
    const ProgramFolder folder = locate_program_folder(bin(), home());
    EXPECT_EQ(folder.dir, home() / "Fenwarp");
    EXPECT_EQ(folder.shared_dir, shared());
    EXPECT_FALSE(fs::exists(folder.dir)) << "locating touches nothing";

    prepare_program_folder(folder);
    EXPECT_TRUE(fs::is_directory(home() / "Fenwarp" / "MASTER"));
    EXPECT_TRUE(fs::is_directory(home() / "Fenwarp" / "PROJECTS"));
    // The shipped help file is copied from shared_dir into the new per-user folder.
    EXPECT_EQ(test::read_file(home() / "Fenwarp" / "help2.dat"), "shipped help");
    EXPECT_EQ(fs::directory_iterator(bin()), fs::directory_iterator()) << "nothing beside /usr/bin";
}

TEST_F(ProgramFolderTest, ALaterStartKeepsWhatTheUserPutThere) {
    const ProgramFolder folder = locate_program_folder(bin(), home());
    // The user's project, own help file and settings exist before preparing, so the checks below
    // show that preparing neither overwrites nor removes them.
    fs::create_directories(folder.dir / "PROJECTS" / "Plant1");
    test::write_file(folder.dir / "help2.dat", "the user's own help");
    test::write_file(folder.dir / "Fenwarp_Brax.ini", "[lastproj]\r\nprojectname=Plant1\r\n");

    prepare_program_folder(folder);
    EXPECT_EQ(test::read_file(folder.dir / "help2.dat"), "the user's own help");
    EXPECT_TRUE(fs::is_directory(folder.dir / "PROJECTS" / "Plant1"));
    EXPECT_EQ(test::read_file(folder.dir / "Fenwarp_Brax.ini"),
              "[lastproj]\r\nprojectname=Plant1\r\n");
}

// A build folder, an unpacked archive, a "bin" folder without the shared files
// beside it, or shared files without the help file: the program folder is the
// executable's own, and preparing it changes nothing.
TEST_F(ProgramFolderTest, AnyOtherProgramWorksBesideItself) {
    fs::create_directories(dir_ / "build");
    fs::create_directories(dir_ / "archive" / "bin");
    fs::create_directories(dir_ / "opt" / "bin");
    fs::create_directories(dir_ / "opt" / "share" / "fenwarp");
    // The last entry passes the shared folder itself as the executable's folder, so no
    // share/fenwarp lies beside it.
    for (const fs::path& exe_dir : {dir_ / "build", dir_ / "archive" / "bin", dir_ / "opt" / "bin",
                                    dir_ / "usr" / "share" / "fenwarp"}) {
        const ProgramFolder folder = locate_program_folder(exe_dir, home());
        EXPECT_EQ(folder.dir, exe_dir);
        EXPECT_FALSE(folder.per_user()) << exe_dir;
        prepare_program_folder(folder);
        EXPECT_FALSE(fs::exists(exe_dir / "MASTER")) << exe_dir;
    }
    EXPECT_EQ(fs::directory_iterator(home()), fs::directory_iterator());
}

}  // namespace
}  // namespace fenwarp
