/*
 * Tests Workspace, which builds MASTER and PROJECTS folders under a root and restores the project
 * remembered under lastproj/projectname in Fenwarp_Brax.ini. From these it derives a
 * ProjectContext of folders and document paths, plus a caption. open_project, set_project,
 * prepare_open and close change the current project and write its name back at close. The fixture
 * reads and writes that ini entry directly, so tests can plant a name before a start and check
 * what close stored.
 */
#include "core/shell/workspace.h"

#include <gtest/gtest.h>

#include "core/shell/ini_file.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;
// Expected project names start with the platform's separator, so the tests build them from it
// rather than hard-coding one.
const std::string sep(1, fs::path::preferred_separator);

class WorkspaceTest : public ::testing::Test {
  protected:
    void remember(const std::string& name) {
        IniFile(dir / "Fenwarp_Brax.ini").write_string("lastproj", "projectname", name);
    }
    std::string remembered() {
        return IniFile(dir / "Fenwarp_Brax.ini").read_string("lastproj", "projectname", "<none>");
    }
    test::TempDir dir;
};

TEST_F(WorkspaceTest, FirstStartCreatesTheFoldersAndUsesTheProjectsDirectory) {
    Workspace ws(dir.path());
    EXPECT_TRUE(fs::is_directory(dir / "MASTER"));
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS"));
    const ProjectContext& c = ws.context();
    EXPECT_EQ(c.template_dir, dir / "MASTER");
    EXPECT_EQ(c.projects_dir, dir / "PROJECTS");
    // With no project remembered, the project folder is the projects folder itself and the name is
    // empty, yet the project still counts as valid.
    EXPECT_EQ(c.project_dir, dir / "PROJECTS");
    EXPECT_EQ(c.project_name, "");
    EXPECT_EQ(c.documents.sdo, dir / "PROJECTS" / "sdo.xml");
    EXPECT_EQ(ws.caption(), "Velmora Fenwarp KR40583 Tandrel");
    EXPECT_TRUE(ws.project_valid());
}

// A folder that cannot be made (a file stands in its place) is among the
// start-up's errors, at the folder, rather than left to fail unsaid.
TEST_F(WorkspaceTest, AFolderThatCannotBeMadeIsSaidAtStart) {
    test::write_file(dir / "MASTER", "a file, not a folder");
    // Start-up completes despite the blocked folder: exactly one error is recorded, and PROJECTS
    // is still made.
    const Workspace ws(dir.path());
    EXPECT_TRUE(ws.started().done);
    ASSERT_EQ(ws.started().errors.size(), 1u);
    EXPECT_EQ(ws.started().errors[0].place, Place{(dir / "MASTER").string()});
    EXPECT_EQ(ws.started().errors[0].reason.rfind("cannot be created: ", 0), 0u);
    EXPECT_EQ(ws.start_problem().rfind((dir / "MASTER").string() + ": cannot be created", 0), 0u)
        << ws.start_problem();
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS"));
    // A start without the blocked folder reports nothing about PROJECTS, so the earlier error came
    // only from MASTER.
    EXPECT_TRUE(Workspace(dir.path()).start_problem().find("PROJECTS") == std::string::npos);
}

TEST_F(WorkspaceTest, RestoresARememberedProjectWithOrWithoutLeadingSeparator) {
    fs::create_directories(dir / "PROJECTS" / "Line 4");
    // A name with or without a leading separator reaches the same folder, and the name is kept in
    // the form it was remembered.
    for (const std::string& name : {sep + "Line 4", std::string("Line 4")}) {
        remember(name);
        Workspace ws(dir.path());
        EXPECT_EQ(ws.context().project_dir, dir / "PROJECTS" / "Line 4") << name;
        EXPECT_EQ(ws.context().project_name, name);
        EXPECT_EQ(ws.caption(), "Velmora Fenwarp KR40583 Tandrel :" + name);
        EXPECT_EQ(ws.context().documents.pargen, dir / "PROJECTS" / "Line 4" / "pargen.xml");
    }
}

TEST_F(WorkspaceTest, AVanishedRememberedProjectIsForgotten) {
    // MASTER exists beside PROJECTS: a name leading there is no project either.
    for (const std::string& name : {std::string("\\Gone"), sep + "Gone", std::string("Gone"),
                                    sep + ".." + sep + "MASTER", std::string(".."), sep + "."}) {
        remember(name);
        {
            Workspace ws(dir.path());
            EXPECT_EQ(ws.context().project_dir, dir / "PROJECTS") << name;
            EXPECT_EQ(ws.context().project_name, "") << name;
            EXPECT_EQ(ws.context().documents.sdo, dir / "PROJECTS" / "sdo.xml") << name;
            EXPECT_EQ(ws.caption(), "Velmora Fenwarp KR40583 Tandrel") << name;
            // close writes the now-empty name, which is then checked after this scope ends.
            ws.close();
        }
        EXPECT_EQ(remembered(), "") << name;
    }
}

TEST_F(WorkspaceTest, OpenProjectNamesTheFolderByItsPathBelowTheProjectsDirectory) {
    fs::create_directories(dir / "PROJECTS" / "Plant" / "Press");
    Workspace ws(dir.path());
    ws.open_project(dir / "PROJECTS" / "Plant" / "Press");
    EXPECT_EQ(ws.context().project_name, sep + "Plant" + sep + "Press");
    EXPECT_EQ(ws.caption(), "Velmora Fenwarp KR40583 Tandrel :" + sep + "Plant" + sep + "Press");
    EXPECT_EQ(ws.context().documents.emcyword,
              dir / "PROJECTS" / "Plant" / "Press" / "emcyword.xml");

    // Opening the projects folder gives an empty name, but the caption keeps its " :" suffix,
    // unlike a start with no project.
    ws.open_project(dir / "PROJECTS");  // the projects directory itself
    EXPECT_EQ(ws.context().project_name, "");
    EXPECT_EQ(ws.caption(), "Velmora Fenwarp KR40583 Tandrel :");
}

TEST_F(WorkspaceTest, CancelKeepsAnExistingProjectAndRecomputesItsName) {
    fs::create_directories(dir / "PROJECTS" / "Typed");
    Workspace ws(dir.path());
    ws.set_project("Typed", dir / "PROJECTS" / "Typed");  // as New project records it
    // prepare_open returns the current project folder while it still exists.
    EXPECT_EQ(ws.prepare_open(), dir / "PROJECTS" / "Typed");
    // A nullopt open is a cancel: the folder stays, and the bare name set earlier is recomputed
    // into its separator-led form.
    ws.open_project(std::nullopt);
    EXPECT_EQ(ws.context().project_dir, dir / "PROJECTS" / "Typed");
    EXPECT_EQ(ws.context().project_name, sep + "Typed");
}

TEST_F(WorkspaceTest, CancelAfterTheProjectVanishedLeavesNoValidProject) {
    fs::create_directories(dir / "PROJECTS" / "Temp");
    Workspace ws(dir.path());
    ws.open_project(dir / "PROJECTS" / "Temp");
    fs::remove(dir / "PROJECTS" / "Temp");
    // Once the folder is gone prepare_open returns an empty path. Cancelling then leaves no valid
    // project, and document paths hang off an empty folder, giving "/sdo.xml".
    EXPECT_EQ(ws.prepare_open(), fs::path());
    ws.open_project(std::nullopt);
    EXPECT_FALSE(ws.project_valid());
    EXPECT_EQ(ws.context().project_name, "");
    EXPECT_EQ(ws.context().documents.sdo, fs::path(sep + "sdo.xml"));
}

TEST_F(WorkspaceTest, CloseRemembersTheNameAndTheNextStartFindsIt) {
    fs::create_directories(dir / "PROJECTS" / "A");
    {
        Workspace ws(dir.path());
        ws.open_project(dir / "PROJECTS" / "A");
        ws.close();
    }
    // close stores the separator-led name, and the next start restores the folder from it.
    EXPECT_EQ(remembered(), sep + "A");
    Workspace again(dir.path());
    EXPECT_EQ(again.context().project_dir, dir / "PROJECTS" / "A");

    again.open_project(dir / "PROJECTS");
    again.close();
    EXPECT_EQ(remembered(), "");  // an empty name is written too
}

TEST_F(WorkspaceTest, ABareNameFromNewProjectIsFoundAtTheNextStart) {
    fs::create_directories(dir / "PROJECTS" / "Fresh");
    {
        Workspace ws(dir.path());
        ws.set_project("Fresh", dir / "PROJECTS" / "Fresh");
        ws.close();
    }
    Workspace again(dir.path());
    // A bare name written by close is still resolved below PROJECTS at the next start, and the
    // caption shows it bare.
    EXPECT_EQ(again.context().project_dir, dir / "PROJECTS" / "Fresh");
    EXPECT_EQ(again.caption(), "Velmora Fenwarp KR40583 Tandrel :Fresh");
}

}  // namespace
}  // namespace fenwarp
