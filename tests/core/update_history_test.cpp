// History: update.log newest first, each update against the documents as
// they are now.
#include "core/firmware/update_history.h"

#include <gtest/gtest.h>

#include "core/sha256.h"
#include "test_support.h"

namespace fenwarp {
namespace {

UpdateRecord record(const std::string& time, std::vector<std::pair<std::string, std::string>> files,
                    std::optional<std::string> port = std::nullopt) {
    UpdateRecord r;
    r.time = time;
    r.image_sha256 = "abcdef0123456789" + std::string(48, '0');
    r.files = std::move(files);
    r.banks = {1, 2};
    r.port = std::move(port);
    return r;
}

TEST(UpdateHistoryTest, NewestFirstEachAgainstTheDocumentsNow) {
    const FileDigests now = {{"pargen.xml", "p1"}, {"sdo.xml", "s2"}, {"emcydef.xml", ""}};
    UpdateRecord not_started = record("2026-12-05T10:00:00Z", {{"pargen.xml", "p1"}});
    not_started.not_started = "COM2";
    UpdateRecord unread;
    unread.time = "?";
    const std::vector<UpdateRecord> records = {
        // an older line: no document digests at all, only the bank files
        record("2026-12-01T10:00:00Z", {{"bank1.bin", "b1"}}),
        // sdo.xml edited since; emcydef.xml was missing and still is
        record("2026-12-02T10:00:00Z",
               {{"pargen.xml", "p1"}, {"sdo.xml", "s1"}, {"emcydef.xml", ""}}, "COM3"),
        // emcydef.xml was there then and is gone now; pargen.xml changed too
        record("2026-12-03T10:00:00Z", {{"pargen.xml", "p0"}, {"emcydef.xml", "e1"}}),
        // as the documents stand
        record("2026-12-04T10:00:00Z",
               {{"pargen.xml", "p1"}, {"sdo.xml", "s2"}, {"emcydef.xml", ""}, {"bank1.bin", "x"}}),
        not_started,
        unread,
    };
    const std::vector<HistoryEntry> entries = update_history(records, now);
    ASSERT_EQ(entries.size(), records.size());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"?", "unknown"},
        {"2026-12-05T10:00:00Z", "unchanged"},
        {"2026-12-04T10:00:00Z", "unchanged"},
        {"2026-12-03T10:00:00Z", "changed: pargen.xml, emcydef.xml"},
        {"2026-12-02T10:00:00Z", "changed: sdo.xml"},
        {"2026-12-01T10:00:00Z", "unknown"},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].time, expected[i].first) << i;
        EXPECT_EQ(documents_since_text(entries[i]), expected[i].second) << i;
    }
    EXPECT_EQ(entries[1].port, "COM2 not started");
    EXPECT_EQ(entries[4].port, "COM3");
    EXPECT_EQ(entries[3].port, "");
    EXPECT_EQ(entries[0].documents, DocumentsSince::Unknown);
    EXPECT_EQ(entries[3].documents, DocumentsSince::Changed);

    EXPECT_EQ(update_history_text({entries[4], entries[0]}),
              "Time (UTC)            Image         Banks  Port              Documents since\n"
              "2026-12-02T10:00:00Z  abcdef012345  1,2    COM3              changed: sdo.xml\n"
              "?                     -             -      -                 unknown\n");
}

// From the project folder: the documents' digests are those of their bytes
// now, as the compile records them; no log is no history.
TEST(UpdateHistoryTest, TheProjectFolderIsReadAsItIsNow) {
    test::TempDir project;
    EXPECT_TRUE(update_history(project.path()).empty());
    const std::string sdo = "<sdo/>";
    test::write_file(project / "sdo.xml", sdo);
    UpdateRecord same =
        record("2026-12-01T10:00:00Z", {{"pargen.xml", ""}, {"sdo.xml", sha256_hex(sdo)}});
    test::write_file(project / "update.log", update_log_line(same));
    std::vector<HistoryEntry> entries = update_history(project.path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(documents_since_text(entries[0]), "unchanged");
    test::write_file(project / "sdo.xml", "<sdo></sdo>");
    test::write_file(project / "pargen.xml", "<ParametriGenerali/>");
    entries = update_history(project.path());
    EXPECT_EQ(documents_since_text(entries[0]), "changed: pargen.xml, sdo.xml");
}

}  // namespace
}  // namespace fenwarp
