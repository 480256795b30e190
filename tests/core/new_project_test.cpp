#include "core/shell/new_project.h"

#include <gtest/gtest.h>

#include "../fixtures/outcome_texts.h"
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

    Outcome ok(const std::string& name) {
        return session.new_project.ok(name, session.workspace, [](const ProjectContext& context) {
            return seed_project(context);
        });
    }

    test::TempDir dir;
    Session session;
};

using test::headlines;
using Texts = std::vector<std::string>;

TEST_F(NewProjectTest, CreatesTheFoldersMakesTheProjectCurrentAndSeedsIt) {
    session.pargen.set_field(PargenEditor::DevIdA, "7");  // edited, and cancelled, elsewhere
    ASSERT_TRUE(ok("Plant1").clean());
    const fs::path project = dir / "PROJECTS" / "Plant1";
    EXPECT_TRUE(fs::is_directory(project / "bin"));
    EXPECT_EQ(session.context().project_dir, project);
    EXPECT_EQ(session.context().documents.sdo, project / "sdo.xml");
    EXPECT_EQ(session.workspace.caption(), "Velmora Fenwarp KR40583 Tandrel :Plant1");
    // A clean slate: nothing of what a dialog held reaches the new project.
    EXPECT_NE(test::read_file(project / "pargen.xml").find("<idA>1</idA>"), std::string::npos);
    EXPECT_EQ(test::read_file(project / "sdo.xml"), "<sdo/>\r\n");

    // Remembered at close, restored at the next start.
    ASSERT_TRUE(session.workspace.close().done);
    Session next(dir.path());
    EXPECT_EQ(next.context().project_dir, project);
}

// The XML tree editor's parser reads to the character after the root's end:
// a document ending in "/>" (every empty table) would be refused with
// "Unexpected end of data".
TEST_F(NewProjectTest, EverySeededDocumentEndsWithALineBreakAndOpensInTheXmlTreeEditor) {
    ASSERT_TRUE(ok("Plant1").done);
    const fs::path project = dir / "PROJECTS" / "Plant1";
    for (const char* name :
         {"pargen.xml", "sdo.xml", "rpdodef.xml", "sdopdo.xml", "emcydef.xml", "emcyword.xml"}) {
        SCOPED_TRACE(name);
        const std::string text = test::read_file(project / name);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        XmlTreeEditor tree;
        EXPECT_TRUE(tree.open(project / name).done);
        // A document stored without the line break still loads.
        test::write_file(project / name, text.substr(0, text.size() - 2));
        EXPECT_NO_THROW(XmlDocument::load(project / name));
    }
}

TEST_F(NewProjectTest, ANameThatIsNotOneFolderNameIsRefusedOnceAndCreatesNothing) {
    for (const char* name : {"", "../x", "a/b", "a\\b", ".", "..", "/abs"}) {
        SCOPED_TRACE(name);
        const Outcome refused = ok(name);
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(headlines(refused), Texts{"Name project not valid"});
        EXPECT_EQ(refused.errors[0].place, Place{name});
    }
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
}

TEST_F(NewProjectTest, BothChecksAreMadeAndAnExistingFolderIsRefused) {
    session.new_project.destination.clear();
    const Outcome both = ok("");
    EXPECT_FALSE(both.done);
    EXPECT_EQ(headlines(both),
              (Texts{"directory destination not valid", "Name project not valid"}));
    session.new_project.destination = dir / "PROJECTS";
    fs::create_directory(dir / "PROJECTS" / "Old");
    const Outcome old = ok("Old");
    EXPECT_FALSE(old.done);
    EXPECT_EQ(headlines(old), Texts{"Name project not valid because directory already exists"});
    EXPECT_EQ(old.errors[0].place, Place{(dir / "PROJECTS" / "Old").string()});
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS" / "Old"));
}

TEST_F(NewProjectTest, BlanksAroundTheNameAreKept) {
    ASSERT_TRUE(ok(" Line 2 ").done);
    EXPECT_TRUE(fs::is_directory(dir / "PROJECTS" / " Line 2 " / "bin"));
    EXPECT_EQ(session.context().project_name, " Line 2 ");
}

// The project is built under a hidden name and put in place only when whole:
// a failing save leaves no half-seeded project that the next OK would refuse.
// The outcome names the document that was not written, and no later one is.
TEST_F(NewProjectTest, AFailingSaveCreatesNothingAndKeepsTheContext) {
    fs::create_directory(dir / "PROJECTS" / "P");
    session.new_project.destination = dir / "PROJECTS" / "P";
    // sdo.xml cannot be written: a folder stands where it goes.
    bool emcydef_written = false;
    auto seed = [&](const ProjectContext& context) {
        EXPECT_NE(context.project_dir, dir / "PROJECTS" / "P" / "Q");
        EXPECT_TRUE(fs::is_directory(context.project_dir / "bin"));
        fs::create_directory(context.documents.sdo);
        const Outcome seeded = seed_project(context);
        emcydef_written = fs::exists(context.documents.emcydef);
        return seeded;
    };
    const Outcome failed = session.new_project.ok("Q", session.workspace, seed);
    EXPECT_FALSE(failed.done);
    ASSERT_EQ(failed.errors.size(), 1u);
    EXPECT_TRUE(failed.errors[0].place.document.ends_with("sdo.xml")) << failed.errors[0].text();
    EXPECT_FALSE(emcydef_written);
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS" / "P"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
    EXPECT_TRUE(ok("Q").done);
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
    ASSERT_TRUE(ok("Plant1").done);
    EXPECT_FALSE(fs::exists(projects / ".Plant1.1234-1.new"));
    EXPECT_TRUE(fs::exists(projects / ".Plant2.1234-1.new" / "pargen.xml"));
    EXPECT_TRUE(fs::exists(projects / "Plant1" / "sdopdo.xml"));
}

// Copying takes each document as the other project saved it, byte for byte,
// never what an editor holds; a document the other project lacks starts
// clean, and a copy that cannot be read ends the seeding with nothing made.
TEST_F(NewProjectTest, CopyingTakesTheSavedDocumentsOfTheOtherProject) {
    const fs::path old = dir / "PROJECTS" / "Old";
    fs::create_directories(old);
    const std::string pargen = "<ParametriGenerali><idA>9</idA></ParametriGenerali>";
    const std::string sdo = "<sdo><row  index=\"12288\"/></sdo>";  // spacing kept as saved
    test::write_file(old / "pargen.xml", pargen);
    test::write_file(old / "sdo.xml", sdo);
    session.pargen.set_field(PargenEditor::DevIdA, "7");  // typed in the dialog, never saved
    const auto copy = [&](const std::string& name) {
        return session.new_project.ok(name, session.workspace, [&](const ProjectContext& context) {
            return seed_project(context, old);
        });
    };
    ASSERT_TRUE(copy("Copy").clean());
    const fs::path project = dir / "PROJECTS" / "Copy";
    EXPECT_EQ(test::read_file(project / "pargen.xml"), pargen);
    EXPECT_EQ(test::read_file(project / "sdo.xml"), sdo);
    EXPECT_EQ(test::read_file(project / "emcydef.xml"), "<emcydef/>\r\n");
    EXPECT_TRUE(fs::exists(project / "sdopdo.xml"));

    fs::remove(old / "sdo.xml");
    fs::create_directory(old / "sdo.xml");  // there, but no file: seeded clean
    ASSERT_TRUE(copy("Copy2").clean());
    EXPECT_EQ(test::read_file(dir / "PROJECTS" / "Copy2" / "sdo.xml"), "<sdo/>\r\n");
}

// The system's reason is said when it refuses the folder.
TEST_F(NewProjectTest, AFolderTheSystemRefusesIsNamedWithTheReason) {
    const Outcome refused = ok(std::string(300, 'x'));
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].place, Place{(dir / "PROJECTS" / std::string(300, 'x')).string()});
    EXPECT_NE(refused.errors[0].headline.find(std::string(300, 'x') + ": File name too long"),
              std::string::npos)
        << refused.errors[0].headline;
    EXPECT_TRUE(fs::is_empty(dir / "PROJECTS"));
    EXPECT_EQ(session.context().project_dir, dir / "PROJECTS");
}

}  // namespace
}  // namespace fenwarp
