// One reader of the project's documents: every operation that meets a fault
// of reading names the same document, record, field and reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "bank_test_project.h"
#include "core/banks/bank_compiler.h"
#include "core/banks/update_device.h"
#include "core/check/project_checker.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/project/project_documents.h"
#include "core/input_file.h"

namespace fenwarp {
namespace {

// A project every reader takes, one record a table.
void write_sound_project(const test::BankProject& project) {
    // Every document that Update Device opens gets one sound row here, so any fault a case brings
    // comes only from the rpdodef.xml that SetUp puts in place of this one.
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", "0x2000")});
    project.table("sdopdo", {test::stored_row("0x2100", "1")});
    project.table("emcydef", {test::emcy_row("5", "1")});
    project.table("emcyword", {test::word_row("0x2200", "0")});
    project.table("rpdodef", {test::pdo_row("0x181", "2")});
}

// One fault case: the text to write as rpdodef.xml (or none, to delete the file), the Place every
// reader should name, and the reason text it should give.
struct Broken {
    const char* what;
    const char* rpdodef;  // nullptr: no rpdodef.xml
    Place place;
    std::string reason;
};

const Broken broken_cases[] = {
    {"a missing attribute",
     "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"2\" n_tpdo=\"1\"/></rpdodef>",
     {.document = "rpdodef.xml", .record = 1, .field = "posind"},
     "missing attribute"},
    {"a value that does not convert",
     "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"2x\" posind=\"1\" "
     "n_tpdo=\"1\"/></rpdodef>",
     {.document = "rpdodef.xml", .record = 1, .field = "en_bypass"},
     "\"2x\" is not a number"},
    {"an unparsable file",
     "<rpdodef>\r\n  <row cobid=",
     {.document = "rpdodef.xml", .line = 2, .column = 13},
     "Error parsing element attribute"},
    {"a missing file", nullptr, {.document = "rpdodef.xml"}, "no such file"},
};

class ProjectReadingTest : public ::testing::TestWithParam<Broken> {
  protected:
    // The whole sound project is written first, so rpdodef.xml is the only document that differs
    // from it.
    void SetUp() override {
        write_sound_project(project);
        const Broken& c = GetParam();
        if (c.rpdodef) {
            project.write("rpdodef.xml", c.rpdodef);
        } else {
            std::filesystem::remove(project.path() / "rpdodef.xml");
        }
    }

    // Both place and reason must match exactly, whereas the check test takes the case's reason
    // only as a prefix.
    bool names_it(const Problem& problem) const {
        return problem.place == GetParam().place && problem.reason == GetParam().reason;
    }

    test::BankProject project;
};

// The first finding on the case's document is the one checked, and its field must match even when
// the case names none.
TEST_P(ProjectReadingTest, TheCheckNamesIt) {
    const Broken& c = GetParam();
    const CheckReport report = check_project(project.path());
    const auto found =
        std::find_if(report.findings.begin(), report.findings.end(),
                     [&](const Finding& f) { return f.document == c.place.document; });
    ASSERT_NE(found, report.findings.end());
    EXPECT_EQ(found->field, c.place.field);
    // Record 0 means the case names no record. Either a record_number or a record text such as
    // "record 1" is accepted.
    if (c.place.record != 0) {
        const bool numbered = found->record_number == c.place.record ||
                              found->record == "record " + std::to_string(c.place.record);
        EXPECT_TRUE(numbered) << finding_line(*found);
    }
    if (c.place.line != 0) {
        EXPECT_EQ(found->record, "line " + std::to_string(c.place.line) + ", column " +
                                     std::to_string(c.place.column));
    }
    // The check may go on to say what the compile then does.
    EXPECT_EQ(found->reason.rfind(c.reason, 0), 0u) << found->reason;
}

// The project is read once through read_project, and the fault may be reported among either errors
// or warnings.
TEST_P(ProjectReadingTest, TheCompileNamesIt) {
    BankImages images;
    const CompileOutcome compiled = compile_banks(read_project(project.path()), images);
    const Outcome& outcome = compiled.outcome;
    const bool named = std::any_of(outcome.errors.begin(), outcome.errors.end(),
                                   [&](const Problem& p) { return names_it(p); }) ||
                       std::any_of(outcome.warnings.begin(), outcome.warnings.end(),
                                   [&](const Problem& p) { return names_it(p); });
    EXPECT_TRUE(named);
}

TEST_P(ProjectReadingTest, UpdateDeviceShowsItAndTheDialogSaysIt) {
    const Broken& c = GetParam();
    // Update Device may put text in front of the problem, so a message only has to end with it.
    const std::string text = Problem{c.place, c.reason}.text();
    BankImages images;
    MessageRecorder messages;
    update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway);
    const bool shown = std::any_of(messages.texts.begin(), messages.texts.end(),
                                   [&](const std::string& m) { return m.ends_with(text); });
    EXPECT_TRUE(shown) << text;

    PdoEditor editor;
    MessageRecorder dialog;
    const LoadResult loaded = editor.load(project.path() / "rpdodef.xml", dialog);
    // The editor's reason is compared only when the case wrote a file.
    if (c.rpdodef) {
        EXPECT_EQ(loaded.reason, text);
    }
}

// Each instance is named from its case's description with spaces made underscores, e.g. "a missing
// file" becomes "a_missing_file".
INSTANTIATE_TEST_SUITE_P(Faults, ProjectReadingTest, ::testing::ValuesIn(broken_cases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Update Device reads each of the six documents once: the check and the
// compile see the same bytes, and update.log's digests are of those bytes.
TEST(ProjectReading, UpdateDeviceOpensEachDocumentOnce) {
    test::BankProject project;
    write_sound_project(project);
    BankImages images;
    MessageRecorder messages;
    std::map<std::string, int> opens;
    {
        // The open log records only the paths opened while it is in scope, so the counting happens
        // inside this block.
        ScopedOpenLog log;
        ASSERT_TRUE(update_device(project.path(), images, messages, CheckAnswer::UpdateAnyway)
                        .every_file_written());
        for (const std::filesystem::path& path : log.opened) ++opens[path.filename().string()];
    }
    // A document that was never opened reads 0 through the map's operator[], which fails the exact
    // count of 1.
    for (const char* name :
         {"pargen.xml", "sdo.xml", "rpdodef.xml", "sdopdo.xml", "emcydef.xml", "emcyword.xml"}) {
        EXPECT_EQ(opens[name], 1) << name;
    }
}

}  // namespace
}  // namespace fenwarp
