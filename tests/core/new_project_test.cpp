#include "core/shell/new_project.h"

#include <gtest/gtest.h>

#include "core/documents/xml_document.h"
#include "core/error.h"
#include "core/shell/ini_file.h"
#include "core/shell/project_seed.h"
#include "core/shell/session.h"
#include "core/xml/xml_tree_editor.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

class NewProjectTest : public testing::Test {
  protected:
    NewProjectTest() : session(dir.path()) {
        session.new_project.destination = session.context().projects_dir;
    }

    NewProjectOutcome ok(const std::string& name) {
        return session.new_project.ok(
            name, session.workspace,
            [this](const ProjectContext& context) { seed_project(session, context); }, messages);
    }

    test::TempDir dir;
    Session session;
    MessageRecorder messages;
};

TEST_F(NewProjectTest, CreatesTheFoldersMakesTheProjectCurrentAndSeedsIt) {
    session.pargen.dev_id_a = "7";  // edited, and cancelled, for another project
    ASSERT_EQ(ok("Plant1"), NewProjectOutcome::Created);
    const fs::path project = dir / "PROJECTS" / "Plant1";
    EXPECT_TRUE(fs::is_directory(project / "bin"));
    EXPECT_EQ(session.context().project_dir, project);
    EXPECT_EQ(session.context().documents.sdo, project / "sdo.xml");
    EXPECT_EQ(session.workspace.caption(), "Velmora Fenwarp KR40583 Tandrel :Plant1");
    EXPECT_NE(test::read_file(project / "pargen.xml").find("<idA>7</idA>"), std::string::npos);
    EXPECT_EQ(test::read_file(project / "sdo.xml"), "<sdo/>\r\n");
    EXPECT_TRUE(messages.texts.empty());

    // Remembered at close, restored at the next start.
    session.workspace.close();
    Session next(dir.path());
    EXPECT_EQ(next.context().project_dir, project);
}

// The XML tree editor's parser reads to the character after the root's end:
// a document ending in "/>" (every empty table) would be refused with
// "Unexpected end of data".
TEST_F(NewProjectTest, EverySeededDocumentEndsWithALineBreakAndOpensInTheXmlTreeEditor) {
    ASSERT_EQ(ok("Plant1"), NewProjectOutcome::Created);
    const fs::path project = dir / "PROJECTS" / "Plant1";
    for (const char* name :
         {"pargen.xml", "sdo.xml", "rpdodef.xml", "sdopdo.xml", "emcydef.xml", "emcyword.xml"}) {
        SCOPED_TRACE(name);
        const std::string text = test::read_file(project / name);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        XmlTreeEditor tree;
        EXPECT_NO_THROW(tree.open(project / name));
        // A document stored without the line break still loads.
        test::write_file(project / name, text.substr(0, text.size() - 2));
        EXPECT_NO_THROW(XmlDocument::load(project / name));
    }
}

TEST_F(NewProjectTest, ANameThatIsNotOneFolderNameIsRefusedOnceAndCreatesNothing) {
    for (const char* name : {"", "../x", "a/b", "a\\b", ".", "..", "/abs"}) {
        SCOPED_TRACE(name);
        messages.clear();
        EXPECT_EQ(ok(name), NewProjectOutcome::Refused);
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Name project not valid"});
    }
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
}

TEST_F(NewProjectTest, BothChecksAreMadeAndAnExistingFolderIsRefused) {
    session.new_project.destination.clear();
    EXPECT_EQ(ok(""), NewProjectOutcome::Refused);
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"directory destination not valid",
                                                        "Name project not valid"}));
    session.new_project.destination = dir / "PROJECTS";
    fs::create_directory(dir / "PROJECTS" / "Old");
    messages.clear();
    EXPECT_EQ(ok("Old"), NewProjectOutcome::Refused);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Name project not valid because directory already exists"});
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS" / "Old"));
}

TEST_F(NewProjectTest, BlanksAroundTheNameAreKept) {
    ASSERT_EQ(ok(" Line 2 "), NewProjectOutcome::Created);
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS" / " Line 2 " / "bin"));
    EXPECT_EQ(session.context().project_name, " Line 2 ");
}

// The project is built under a hidden name and put in place only when whole:
// a failing save leaves no half-seeded project that the next OK would refuse.
TEST_F(NewProjectTest, AFailingSaveCreatesNothingAndKeepsTheContext) {
    fs::create_directory(dir / "PROJECTS" / "P");
    session.new_project.destination = dir / "PROJECTS" / "P";
    // sdo.xml cannot be written: a folder stands where it goes.
    auto seed = [&](const ProjectContext& context) {
        EXPECT_NE(context.project_dir, dir / "PROJECTS" / "P" / "Q");
        EXPECT_TRUE(fs::is_directory(context.project_dir / "bin"));
        fs::create_directory(context.documents.sdo);
        seed_project(session, context);
    };
    EXPECT_THROW(session.new_project.ok("Q", session.workspace, seed, messages), Error);
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS" / "P"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
    EXPECT_EQ(ok("Q"), NewProjectOutcome::Created);
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS" / "P" / "Q");
    EXPECT_TRUE(fs::exists(dir / "PROJECTS" / "P" / "Q" / "sdopdo.xml"));
}

// A creation killed part way leaves only its hidden folder, which the next
// creation of that project removes; one of another project stays.
TEST_F(NewProjectTest, AHalfBuiltProjectLeftByAKilledCreationIsRemovedByTheNext) {
    const fs::path projects = dir / "PROJECTS";
    for (const char* left : {".Plant1.1234-1.new", ".Plant2.1234-1.new"}) {
        fs::create_directories(projects / left / "bin");
        test::write_file(projects / left / "pargen.xml", "<ParametriGenerali/>");
    }
    ASSERT_EQ(ok("Plant1"), NewProjectOutcome::Created);
    EXPECT_FALSE(fs::exists(projects / ".Plant1.1234-1.new"));
    EXPECT_TRUE(fs::exists(projects / ".Plant2.1234-1.new" / "pargen.xml"));
    EXPECT_TRUE(fs::exists(projects / "Plant1" / "sdopdo.xml"));
}

// The system's reason is said when it refuses the folder.
TEST_F(NewProjectTest, AFolderTheSystemRefusesIsNamedWithTheReason) {
    EXPECT_EQ(ok(std::string(300, 'x')), NewProjectOutcome::FolderNotCreated);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(std::string(300, 'x') + ": File name too long"),
              std::string::npos)
        << messages.texts[0];
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
}

}  // namespace
}  // namespace fenwarp
