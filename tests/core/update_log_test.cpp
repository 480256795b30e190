#include "core/firmware/update_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "../fixtures/firmware_images.h"
#include "../fixtures/outcome_texts.h"
#include "bank_test_project.h"
#include "core/banks/update_device.h"
#include "core/error.h"
#include "core/firmware/bank_records.h"
#include "core/firmware/firmware_editor.h"
#include "core/sha256.h"

namespace fenwarp {
namespace {

std::string record_line(const std::string& time) {
    UpdateRecord record;
    record.time = time;
    record.image_sha256 = std::string(64, 'a');
    return update_log_line(record);
}

// A line cut short (a full disk, a crash) costs that line alone: the next
// record is appended on a line of its own, and one that an older version
// glued onto such a fragment is still read.
TEST(UpdateLogTest, ALineCutShortCostsNoOtherRecord) {
    test::TempDir project;
    const std::string first = record_line("2026-12-01T10:00:00Z");
    test::write_file(project / "update.log", first + first.substr(0, 30));
    append_update_log(project.path(), record_line("2026-12-02T10:00:00Z"));
    std::vector<UpdateRecord> records = read_update_log(project.path());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].time, "2026-12-01T10:00:00Z");
    EXPECT_EQ(records[1].time, "?");
    EXPECT_EQ(records[2].time, "2026-12-02T10:00:00Z");

    test::write_file(project / "update.log",
                     first.substr(0, 30) + record_line("2026-12-03T10:00:00Z"));
    records = read_update_log(project.path());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].time, "?");
    EXPECT_EQ(records[1].time, "2026-12-03T10:00:00Z");
    EXPECT_EQ(records[1].image_sha256, std::string(64, 'a'));
}

// A disk that fills while the line is written: the part written is taken
// back, so the log holds whole lines only, and the failure names the file.
TEST(UpdateLogTest, ALineNotWrittenWholeIsTakenBack) {
    test::TempDir project;
    const std::string before = record_line("2026-12-01T10:00:00Z");
    test::write_file(project / "update.log", before);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = before.size() + 20;  // room for 20 bytes of the next line
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string reason;
    try {
        append_update_log(project.path(), record_line("2026-12-02T10:00:00Z"));
    } catch (const Error& e) {
        reason = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_THAT(reason, ::testing::HasSubstr((project / "update.log").string()));
    EXPECT_EQ(test::read_file(project / "update.log"), before);
}

// Lines of earlier versions keep keys this one no longer writes; they read
// as before, the keys passed over.
TEST(UpdateLogTest, LinesOfEarlierVersionsStillRead) {
    const std::string older =
        R"({"time":"2026-12-11T14:05:00Z","template":{"path":"/m/B.sx","sha256":")" +
        std::string(64, 'b') +
        R"(","stamp":"1:2:3:4:5","prefix":{"bytes":64,"state":"00"},"area":{"begin":1},)"
        R"("seal":"x"},"image":{"path":"/p/N.sx","sha256":")" +
        std::string(64, 'c') +
        R"("},"documents":{"sdo.xml":null},"bank_files":{},)"
        R"("banks":[1,2],"port":"COM2"})";
    const UpdateRecord record = update_record_of(older);
    EXPECT_EQ(record.time, "2026-12-11T14:05:00Z");
    EXPECT_EQ(record.template_sha256, std::string(64, 'b'));
    EXPECT_EQ(record.image_sha256, std::string(64, 'c'));
    EXPECT_EQ(record.banks, (std::vector<int>{1, 2}));
    EXPECT_EQ(record.port, std::optional<std::string>("COM2"));
}

class PatchAndLogTest : public ::testing::Test {
  protected:
    PatchAndLogTest() {
        ws.write_all();
        ws.write_flash_writer();
        editor.launcher = std::make_shared<test::FakeLauncher>();
    }
    // The image as Execute makes it, and what its log line says of it.
    std::string execute() {
        editor.show(ws.context);
        const Outcome executed = editor.execute(ws.context);
        EXPECT_TRUE(executed.done) << testing::PrintToString(test::error_texts(executed));
        return test::read_file(ws.output());
    }

    test::FirmwareWorkspace ws;
    FirmwareEditor editor;
    MessageRecorder messages;
};

// Nothing in update.log has a say in the image: whatever a person writes
// there, any field of any line, the next patch gives the bytes it gives
// with no log at all, and logs their true digest.
TEST_F(PatchAndLogTest, WhateverTheLogHoldsTheImageIsTheSame) {
    const std::string clean = execute();
    const std::string line = test::read_file(ws.context.project_dir / "update.log");
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = line;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    const std::string older_keys =
        R"(,"stamp":"1:2:3:4:5","prefix":{"bytes":64,"state":")" + std::string(64, '0') +
        R"("},"area":{"begin":0,"end":10,"lines_before":0,"end_before":false,"end_after":true},)"
        R"("seal":"0"})";
    const std::vector<std::string> logs = {
        "",
        "not json at all\n",
        std::string(300, '\0'),
        line + line,
        edited(R"("banks":[1,2])", R"("banks":[2])"),
        edited(ws.template_file().string(), "/elsewhere/B.sx"),
        edited(sha256_hex(test::small_template()), std::string(64, 'f')),
        edited("\"},\"image\"", "\"" + older_keys + ",\"image\""),
        line.substr(0, line.size() / 2),
    };
    for (const std::string& log : logs) {
        test::write_file(ws.context.project_dir / "update.log", log);
        std::filesystem::remove(ws.output());
        EXPECT_TRUE(execute() == clean) << log;
        const UpdateRecord last = read_update_log(ws.context.project_dir).back();
        EXPECT_EQ(last.image_sha256, sha256_hex(clean)) << log;
        EXPECT_EQ(last.template_sha256, sha256_hex(test::small_template())) << log;
    }
}

// The log names the documents the patched banks were compiled from and the
// bank files of that compile, not the files as they stand when the patch
// runs; and Update Device patches the banks it compiled, whatever was
// written into "bin" since.
TEST_F(PatchAndLogTest, TheLogRecordsWhatTheBanksWereCompiledFrom) {
    const std::filesystem::path project = ws.context.project_dir;
    test::write_file(project / "pargen.xml", test::default_pargen());
    test::write_file(project / "sdo.xml", test::document("sdo", {test::sdo_row("0", "0x2000")}));
    const std::string compiled_sdo = test::read_file(project / "sdo.xml");
    BankImages images;
    const UpdateDeviceResult result =
        update_device(project, images, messages, CheckAnswer::UpdateAnyway);
    ASSERT_TRUE(result.every_file_written());
    editor.compiled = VerifiedBanks{images, *result.set};

    // Edited and compiled again meanwhile, from elsewhere.
    test::write_file(project / "sdo.xml", test::document("sdo", {test::sdo_row("0", "0x3000")}));
    BankImages later;
    ASSERT_TRUE(
        update_device(project, later, messages, CheckAnswer::UpdateAnyway).every_file_written());
    ASSERT_NE(later.bank(1), images.bank(1));

    execute();
    const UpdateRecord record = read_update_log(project).back();
    std::map<std::string, std::string> digests(record.files.begin(), record.files.end());
    EXPECT_EQ(digests["sdo.xml"], sha256_hex(compiled_sdo));
    EXPECT_EQ(digests["pargen.xml"], sha256_hex(test::default_pargen()));
    EXPECT_EQ(digests["emcydef.xml"], "");
    const std::string bank1(images.bank(1).begin(), images.bank(1).end());
    EXPECT_EQ(digests["bank1.bin"], sha256_hex(bank1));
    EXPECT_NE(test::read_file(ws.output()).find(bank_records(images.bank(1), BankRanges::first(1))),
              std::string::npos)
        << "the image holds the banks Update Device compiled";
}

}  // namespace
}  // namespace fenwarp
