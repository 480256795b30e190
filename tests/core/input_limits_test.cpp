// Every input is refused, with its name and its limit, when it is larger than
// any real file of its kind, before it is read whole: a 4 GB document, log or
// INI file must not exhaust the memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../fixtures/firmware_images.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_reader.h"
#include "core/documents/workbook/workbook_reader.h"
#include "core/error.h"
#include "core/firmware/bank_source.h"
#include "core/firmware/update_log.h"
#include "core/input_file.h"
#include "core/shell/help/help_viewer.h"
#include "core/shell/ini_file.h"
#include "core/shell/workspace.h"
#include "core/xml/xml_tree_editor.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that takes no room on disk: all of it is a hole.
void sparse_file(const fs::path& path, std::uintmax_t size) {
    test::write_file(path, "");
    fs::resize_file(path, size);
}

// The text of the Error `read` throws; empty when it throws none.
std::string error_of(const std::function<void()>& read) {
    try {
        read();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(InputLimit, AFileUpToTheLimitIsReadAndOneByteMoreIsRefused) {
    test::TempDir dir;
    const InputLimit limit{10, "a test file"};
    test::write_file(dir / "ten", "0123456789");
    test::write_file(dir / "eleven", "0123456789A");
    EXPECT_EQ(read_regular_file(dir / "ten", limit), "0123456789");
    const std::string refused = error_of([&] { read_regular_file(dir / "eleven", limit); });
    EXPECT_EQ(refused, "Cannot read " + (dir / "eleven").string() +
                           ": it is larger than 10 bytes, the most a test file may hold");
    InputFile eleven(dir / "eleven");
    EXPECT_THROW(eleven.check_size(limit), Error);
    EXPECT_NO_THROW(InputFile(dir / "ten").check_size(limit));
}

TEST(InputLimit, AFileThatGrowsPastTheLimitWhileItIsReadIsRefused) {
    test::TempDir dir;
    test::write_file(dir / "log", "12345");
    InputFile file(dir / "log");
    test::write_file(dir / "log", std::string(100000, 'x'));  // the same file, grown
    EXPECT_NE(error_of([&] {
                  file.read_all({1000, "a test file"});
              }).find("1000 bytes"),
              std::string::npos);
}

// Each input, one byte over its limit (the bank file far over it): refused
// with an Error naming the file and the limit.
TEST(InputLimit, EachInputIsRefusedNamingTheFileAndItsLimit) {
    test::FirmwareWorkspace ws;
    const fs::path project = ws.context.project_dir;
    struct Case {
        const char* what;
        fs::path file;
        std::uintmax_t size;
        const char* limit;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"a table document, as the dialogs and the check read it", project / "sdo.xml",
         (64u << 20) + 1, "64 MiB",
         [&] { read_table_document(sdo_table(), project / "sdo.xml", [](auto, auto&&) {}); }},
        {"a document, as Update Device reads it", project / "pargen.xml", (64u << 20) + 1, "64 MiB",
         [&] {
             const ProjectDocuments read = read_project(project);
             if (read.pargen.problem) throw Error(read.pargen.problem->text());
         }},
        {"a file of the XML tree editor", ws.dir / "big.xml", (64u << 20) + 1, "64 MiB",
         [&] {
             const Outcome opened = XmlTreeEditor().open(ws.dir / "big.xml");
             if (!opened.done) throw Error(opened.errors.at(0).text());
         }},
        {"a workbook", ws.dir / "big.xlsx", (256u << 20) + 1, "256 MiB",
         [&] { read_workbook_file(ws.dir / "big.xlsx"); }},
        {"update.log", project / "update.log", (256u << 20) + 1, "256 MiB",
         [&] { read_update_log(project); }},
        {"an image to decode", ws.dir / "big.sx", (256u << 20) + 1, "256 MiB",
         [&] { read_bank_source(ws.dir / "big.sx"); }},
        {"the template", ws.template_file(), (256u << 20) + 1, "256 MiB",
         [&] {
             const Outcome patched = ws.patch({true, true, false, false, false}).outcome;
             if (!patched.done) throw Error(patched.errors.at(0).text());
         }},
        {"the INI file", ws.dir / "Fenwarp_Brax.ini", (1u << 20) + 1, "1 MiB",
         [&] { IniFile(ws.dir / "Fenwarp_Brax.ini").read_string("lastproj", "projectname", ""); }},
    };
    ws.write_banks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sparse_file(c.file, c.size);
        const std::string error = error_of(c.read);
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("larger than ") + c.limit), std::string::npos) << error;
        fs::remove(c.file);
    }
}

// A bank file is 16384 bytes: a far larger one is refused by its size, not
// read into memory first.
TEST(InputLimit, ABankFileFarTooLargeIsRefusedByItsSize) {
    test::FirmwareWorkspace ws;
    ws.write_all();
    sparse_file(ws.bin() / "bank1.bin", std::uintmax_t{1} << 40);
    const Outcome patched = ws.patch({true, true, false, false, false}).outcome;
    EXPECT_FALSE(patched.done);
    ASSERT_EQ(patched.errors.size(), 1u);
    EXPECT_EQ(patched.errors[0].headline, "File bank1.bin is not 16384 bytes long,Abort Procedure");
}

// The help file and the INI file say so where the program shows them.
TEST(InputLimit, TheHelpFileAndTheIniFileAreRefusedWithAMessage) {
    test::TempDir dir;
    ProjectContext context;
    context.exe_dir = dir.path();
    sparse_file(HelpViewer::help_file(context), (16u << 20) + 1);
    HelpViewer viewer;
    const Outcome loaded = viewer.load(context);
    EXPECT_FALSE(loaded.done);
    ASSERT_EQ(loaded.errors.size(), 1u);
    EXPECT_EQ(loaded.errors[0].headline, "Impossible to read file Help");
    EXPECT_NE(loaded.errors[0].reason.find("help2.dat: it is larger than 16 MiB"),
              std::string::npos);

    // At start no project is restored and the view is told why; at close the
    // file, which is no INI file of ours, is left as it is.
    const fs::path ini = dir / Workspace::ini_name;
    sparse_file(ini, (1u << 20) + 1);
    Workspace workspace(dir.path());
    EXPECT_NE(workspace.start_problem().find("Fenwarp_Brax.ini: it is larger than 1 MiB"),
              std::string::npos);
    EXPECT_EQ(workspace.context().project_dir, dir / "PROJECTS");
    const Outcome closed = workspace.close();
    EXPECT_FALSE(closed.done);
    EXPECT_EQ(closed.errors.at(0).place, (Place{.document = ini.string(), .field = "projectname"}));
    EXPECT_EQ(fs::file_size(ini), (1u << 20) + 1);
    fs::resize_file(ini, 1u << 20);  // at the limit: read (as no project)
    EXPECT_TRUE(Workspace(dir.path()).start_problem().empty());
}

}  // namespace
}  // namespace fenwarp
