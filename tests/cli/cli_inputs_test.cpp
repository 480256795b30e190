// fenwarp-cli on what is not an ordinary file where one is expected: links,
// FIFOs, devices, unreadable and oversized files, and a path the flash
// writer could not be told. Each ends with exit 1 and the reason, writes
// nothing outside the project and never waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fixtures/firmware_images.h"
#include "cli_program.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

const char* pargen_xml =
    "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity><ser>0</ser>"
    "<devid>0</devid></ParametriGenerali>";

using Outcome = test::CliRun;

// A program folder with fenwarp-cli, MASTER/ and a project P holding six
// documents and its bin folder.
class CliInputsTest : public ::testing::Test, public test::CliProgram {
  protected:
    void SetUp() override {
        test::write_file(project / "pargen.xml", pargen_xml);
        for (const char* name : {"sdo", "rpdodef", "sdopdo", "emcydef", "emcyword"}) {
            test::write_file(project / (std::string(name) + ".xml"),
                             "<" + std::string(name) + "/>");
        }
    }

    Outcome run(const std::string& words, bool unprivileged = false) {
        const std::string as = unprivileged && ::geteuid() == 0
                                   ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                   : "";
        return run_program(words, "timeout -s KILL 20 " + as);
    }

    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }
};

// A bin folder that is a link is refused; a project folder that is one is
// followed.
TEST_F(CliInputsTest, ABinFolderThatIsALinkIsRefusedAndAProjectFolderLinkIsFollowed) {
    test::TempDir outside;
    test::write_file(outside / "bankg.c", "someone else's");
    fs::remove(project / "bin");
    fs::create_directory_symlink(outside.path(), project / "bin");
    const Outcome compiled = run("compile P");
    EXPECT_EQ(compiled.status, 1);
    EXPECT_NE(compiled.err.find("bin is a symbolic link"), std::string::npos) << compiled.err;
    EXPECT_EQ(test::read_file(outside / "bankg.c"), "someone else's");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);

    fs::remove(project / "bin");
    fs::create_directory(project / "bin");
    fs::rename(project, dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", project);
    const Outcome followed = run("compile P");
    EXPECT_EQ(followed.status, 0) << followed.err;
    EXPECT_EQ(fs::file_size(dir / "elsewhere" / "bin" / "bankg.c"), 235593u);
}

TEST_F(CliInputsTest, XmlTreeRefusesWhatIsNoRegularFile) {
    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    for (const fs::path& file : {dir / "fifo.xml", fs::path("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(file);
        const Outcome r = run("xml-tree " + quoted(file));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: " + file.string() + ": not a regular file\n");
        EXPECT_EQ(r.out, "");
    }
    const Outcome shown = run("xml-tree " + quoted(project / "pargen.xml"));
    EXPECT_EQ(shown.out.rfind("File: pargen.xml\n  ParametriGenerali\n    idA = 1\n", 0), 0u)
        << shown.err;
}

// A table document that is a FIFO or a folder is no empty table: nothing is
// exported, and the reason is said.
TEST_F(CliInputsTest, ExportOfADocumentThatIsNoRegularFileFailsWithTheReason) {
    fs::remove(project / "sdo.xml");
    ASSERT_EQ(::mkfifo((project / "sdo.xml").c_str(), 0600), 0);
    fs::remove(project / "emcydef.xml");
    fs::create_directory(project / "emcydef.xml");
    for (const char* table : {"sdo", "emcydef"}) {
        SCOPED_TRACE(table);
        for (const char* format : {"", " --xlsx"}) {
            const Outcome r = run(std::string("export P ") + table + format);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(table + std::string(".xml: not a regular file")),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.out, "");
        }
        EXPECT_FALSE(fs::exists(project / (std::string(table) + ".csv")));
        EXPECT_FALSE(fs::exists(project / (std::string(table) + ".xlsx")));
    }
}

// A sheet of many blank rows: the first few are named, the rest counted.
TEST_F(CliInputsTest, RepeatedWarningsAreSummedUpAfterAFew) {
    std::string rows = "<table:table-row>";
    for (const char* heading :
         {"conf", "IndexA", "SubindexA", "devIDB", "IndexB", "SubindexB", "nbyteB", "mnemonico"}) {
        rows += "<table:table-cell office:value-type=\"string\"><text:p>" + std::string(heading) +
                "</text:p></table:table-cell>";
    }
    rows +=
        "</table:table-row><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"16\"/>"
        "<table:table-cell office:value-type=\"string\"><text:p>0x2000</text:p>"
        "</table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"27\"><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell table:number-columns-repeated=\"19\"/>"
        "<table:table-cell office:value-type=\"string\"><text:p>far</text:p></table:table-cell>"
        "</table:table-row>";
    test::write_file(dir / "content.xml",
                     "<office:document-content><office:body><office:spreadsheet>"
                     "<table:table table:name=\"sdo\">" +
                         rows +
                         "</table:table></office:spreadsheet></office:body>"
                         "</office:document-content>");
    const std::string zip =
        std::string(FENWARP_PYTHON) +
        " -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], 'w'); "
        "z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet'); "
        "z.write(sys.argv[2], 'content.xml'); z.close()\" " +
        quoted(dir / "blank.ods") + " " + quoted(dir / "content.xml");
    ASSERT_EQ(std::system(zip.c_str()), 0);
    const Outcome r = run("import P sdo " + quoted(dir / "blank.ods"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string prefix = "fenwarp-cli: warning: " + (dir / "blank.ods").string() + ": ";
    std::string expected;
    for (int record = 2; record <= 6; ++record) {
        expected += prefix + "record " + std::to_string(record) + " (sheet row " +
                    std::to_string(record + 1) + ") skipped: blank record\n";
    }
    expected += prefix + "\xE2\x80\xA6 and 23 more blank records\n";
    EXPECT_EQ(r.err, expected);
}

// What each command said of an input it could not take, now with the reason.
TEST_F(CliInputsTest, EachInputThatCannotBeTakenIsNamedWithTheReason) {
    ASSERT_EQ(::mkfifo((dir / "MASTER" / "Brax_Traslate.sx").c_str(), 0600), 0);
    const Outcome fifo_template = run("patch P");
    EXPECT_EQ(fifo_template.status, 1);
    EXPECT_NE(fifo_template.err.find("Error file Brax_Traslate.sx is not a regular file"),
              std::string::npos)
        << fifo_template.err;

    const Outcome long_name = run("new " + std::string(300, 'n'));
    EXPECT_EQ(long_name.status, 1);
    EXPECT_NE(long_name.err.find(std::string(300, 'n') + ": File name too long"), std::string::npos)
        << long_name.err;

    // Files this user may not read: as root, the commands run as "nobody",
    // who may enter the program folder and read the rest.
    if (::geteuid() == 0 && !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv";
    for (const fs::path& folder : {dir.path(), dir / "PROJECTS", project, dir / "MASTER"}) {
        fs::permissions(folder, fs::perms(0755));
    }
    fs::permissions(dir / "fenwarp-cli", fs::perms(0755));
    test::write_file(project / "update.log", "{}\n");
    test::write_file(dir / "book.xlsx", "whatever");
    for (const fs::path& file : {project / "sdo.xml", project / "update.log", dir / "book.xlsx"}) {
        ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    }
    struct Case {
        const char* words;
        std::string says;
    };
    const Case cases[] = {
        // The check names it among its findings.
        {"check P", "error  sdo.xml  cannot be opened: Permission denied"},
        {"log P", "Cannot read " + (project / "update.log").string() + ": Permission denied"},
        {"import P rpdodef BOOK",
         "Cannot open workbook " + (dir / "book.xlsx").string() + ": Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::string words = c.words;
        if (words.ends_with("BOOK")) words.replace(words.size() - 4, 4, quoted(dir / "book.xlsx"));
        const Outcome r = run(words, true);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
}

// A decode is built beside its folder and renamed into place: into a new
// folder or an empty one, and what a killed decode left there goes.
TEST_F(CliInputsTest, DecodeBuildsTheProjectBesideItsFolderAndPutsItThereWhole) {
    ASSERT_EQ(run("compile P").status, 0);
    const fs::path left = dir / ".Q.4242-1.new";
    fs::create_directories(left / "bin");
    test::write_file(left / "sdo.xml", "<sdo/>");
    const Outcome made = run("decode " + quoted(project / "bin") + " --xml " + quoted(dir / "Q"));
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(dir / "Q" / "bin"));
    EXPECT_EQ(made.out.find((dir / "Q" / "pargen.xml").string()), 0u) << made.out;

    fs::create_directory(dir / "empty");
    fs::create_directory_symlink(dir / "empty", dir / "to-empty");
    const Outcome into =
        run("decode " + quoted(project / "bin") + " --xml " + quoted(dir / "to-empty"));
    EXPECT_EQ(into.status, 0) << into.err;
    EXPECT_TRUE(fs::is_symlink(dir / "to-empty"));
    EXPECT_TRUE(fs::exists(dir / "empty" / "sdopdo.xml"));

    const Outcome no_parent =
        run("decode " + quoted(project / "bin") + " --xml " + quoted(dir / "no" / "R"));
    EXPECT_EQ(no_parent.status, 1);
    EXPECT_NE(no_parent.err.find("does not exist"), std::string::npos) << no_parent.err;
    EXPECT_FALSE(fs::exists(dir / "no"));
}

// A path holding a double quote would end the flash writer's quoted image
// path early: the writer is not started.
TEST_F(CliInputsTest, AProjectPathWithADoubleQuoteIsNotGivenToTheFlashWriter) {
    const fs::path quoted_project = dir / "PROJECTS" / "x\"7";
    fs::rename(project, quoted_project);
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    test::write_file(dir / "Torquill.exe", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    fs::permissions(dir / "Torquill.exe", fs::perms::owner_all);
    const Outcome r = run("update 'x\"7' --launch --force");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds a double quote"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "started"));
    // Without the quote the same project is sent.
    fs::rename(quoted_project, project);
    EXPECT_EQ(run("update P --launch --force").status, 0);
    for (int i = 0; i < 100 && !fs::exists(dir / "started"); ++i) ::usleep(50000);
    EXPECT_TRUE(fs::exists(dir / "started"));
}

}  // namespace
}  // namespace fenwarp
