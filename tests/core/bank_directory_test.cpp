/*
 * Checks where the compile packs each table's records in banks 1 and 2, and what the directory in
 * bank 2 says about them: a start offset, the first group's count, the second group's offset and
 * its count. read_directory decodes that directory on its own, so each test can compare it with
 * the bytes at the offsets it names. Record sizes follow from the expected entries: 9 bytes for
 * SDOs, 5 for stored PDOs, 18 for EMCYs, 53 for EMCY words and 6 for PDOs. Records with key 0 are
 * left out, and compiling another project first must leave the banks and files the same.
 */
#include <gtest/gtest.h>

#include <random>

#include "bank_test_project.h"
#include "core/banks/bank_compiler.h"
#include "core/banks/bank_files.h"
#include "core/banks/update_device.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {
namespace {

using test::BankProject;
using test::bytes_at;
using Bytes = std::vector<std::uint8_t>;

// Reads a big-endian 16-bit value: bytes 0x21, 0x00 give 0x2100.
std::uint16_t u16(const BankImages::Bank& bank, std::size_t offset) {
    return static_cast<std::uint16_t>(bank[offset] << 8 | bank[offset + 1]);
}

// The directory as the gateway reads it from bank 2.
TableDirectory read_directory(const BankImages& images) {
    // Reads five entries of four 16-bit fields each, 8 bytes apart from offset 16297. The fields
    // come in the order start, first count, second offset, second count, which is the order
    // TableEntry takes.
    const BankImages::Bank& bank = images.bank(2);
    auto entry = [&](std::size_t at) {
        return TableEntry{u16(bank, at), u16(bank, at + 2), u16(bank, at + 4), u16(bank, at + 6)};
    };
    return {entry(16297), entry(16305), entry(16313), entry(16321), entry(16329)};
}

CompileOutcome compile(const BankProject& project, BankImages& images) {
    return compile_banks(read_project(project.path()), images);
}

TEST(BankDirectoryTest, DescribesEveryTableAsPackedInBank2) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", "0x2000"), test::sdo_row("16", "0x2001"),
                          test::sdo_row("1", "0x2002")});
    project.table("sdopdo", {test::stored_row("0x2100", "1"), test::stored_row("0x2101", "0x80")});
    project.table("emcydef", {test::emcy_row("1", "0"), test::emcy_row("2", "32")});
    project.table("emcyword", {test::word_row("0x2200", "1")});
    project.table("rpdodef", {test::pdo_row("0x181", "2"), test::pdo_row("0x201", "0")});
    BankImages images;
    CompileOutcome outcome = compile(project, images);
    ASSERT_TRUE(outcome.complete());

    // SDO conf 0 and 16 have bit 0 clear and go to the first group, conf 1 goes to the second.
    // With 9-byte records the second group therefore starts at 2 × 9 = 18.
    const TableDirectory d = read_directory(images);
    EXPECT_EQ(d[sdo_table()], (TableEntry{0, 2, 18, 1}));
    // Stored PDOs follow the three SDO records in bank 1, at 3 × 9 = 27. One 5-byte record puts
    // their second group at 32.
    EXPECT_EQ(d[stored_pdo_table()], (TableEntry{27, 1, 32, 1}));
    EXPECT_EQ(d[emcy_table()], (TableEntry{0, 1, 18, 1}));
    // EMCY words follow the two 18-byte EMCY records, at 36. One 53-byte word puts the second
    // offset, and the PDO start, at 89; with 6-byte PDOs the PDO second group is at 95.
    EXPECT_EQ(d[emcy_word_table()], (TableEntry{36, 1, 89, 0}));
    EXPECT_EQ(d[pdo_table()], (TableEntry{89, 1, 95, 1}));
    // The outcome carries the same directory the bank holds, for the two tables checked here.
    EXPECT_EQ(outcome.directory[pdo_table()], d[pdo_table()]);
    EXPECT_EQ(outcome.directory[stored_pdo_table()], d[stored_pdo_table()]);
}

TEST(BankDirectoryTest, MissingSdopdoGivesStartAndOffsetZero) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", "0x2000")});
    BankImages images;
    compile(project, images);
    // With no sdopdo document the stored PDO entry is all zeros.
    EXPECT_EQ(read_directory(images)[stored_pdo_table()], (TableEntry{0, 0, 0, 0}));
}

TEST(BankDirectoryTest, MissingSdoPutsStoredPdoAtZero) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdopdo", {test::stored_row("0x2100", "1")});
    BankImages images;
    compile(project, images);
    // With no SDO records the stored PDOs start at 0 in bank 1, and the key 0x2100 is written high
    // byte first.
    EXPECT_EQ(read_directory(images)[stored_pdo_table()], (TableEntry{0, 1, 5, 0}));
    EXPECT_EQ(bytes_at(images.bank(1), 0, 2), (Bytes{0x21, 0x00}));
}

// A record that is no entry (key 0) used to be packed but not counted, so the
// second group's offset landed on it instead of on the second group.
TEST(BankDirectoryTest, ZeroKeyRecordsAreLeftOut) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("0", "0"), test::sdo_row("0", "0x2000"),
                          test::sdo_row("1", "0x3000")});
    project.table("emcyword", {test::word_row("0", "1"), test::word_row("0x2200", "0")});
    project.table("rpdodef", {test::pdo_row("0x181", "2"), test::pdo_row("0", "2"),
                              test::pdo_row("0x201", "0")});
    BankImages images;
    compile(project, images);
    const TableDirectory d = read_directory(images);

    // Of the three SDO rows the key-0 one is dropped, leaving one record per group. The second
    // group's key 0x3000 stands at offset 9 + 1.
    EXPECT_EQ(d[sdo_table()], (TableEntry{0, 1, 9, 1}));
    EXPECT_EQ(bytes_at(images.bank(1), 10, 2), (Bytes{0x30, 0x00}));
    EXPECT_EQ(bytes_at(images.bank(1), 18, 9), Bytes(9, 0));  // no third record
    // The word with key 0 is dropped, and 0x2200 with extdata 0 goes to the second group. That
    // group starts at 0 because the first group is empty.
    EXPECT_EQ(d[emcy_word_table()], (TableEntry{0, 0, 0, 1}));
    EXPECT_EQ(bytes_at(images.bank(2), 0, 2), (Bytes{0x22, 0x00}));
    // PDOs follow the single 53-byte word. The dropped key-0 row leaves 0x201 right after 0x181,
    // at 53 + 6 = 59.
    EXPECT_EQ(d[pdo_table()], (TableEntry{53, 1, 59, 1}));
    EXPECT_EQ(bytes_at(images.bank(2), 59, 2), (Bytes{0x02, 0x01}));
}

// Records of the second group written before those of the first: each group
// is packed where the directory says it is.
TEST(BankDirectoryTest, GroupsArePackedInDirectoryOrderWhateverTheDocumentOrder) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("sdo", {test::sdo_row("1", "0x3000"), test::sdo_row("0", "0x2000"),
                          test::sdo_row("17", "0x3001"), test::sdo_row("16", "0x2001")});
    project.table("emcydef", {test::emcy_row("9", "33"), test::emcy_row("1", "0")});
    BankImages images;
    compile(project, images);
    const TableDirectory d = read_directory(images);

    // Conf 0 and 16 go first and conf 1 and 17 second, whatever their order in the document. So
    // 0x2000 and 0x2001 take records 0 and 1, and 0x3000 and 0x3001 take records 2 and 3. The byte
    // at 9 × record + 1 is each key's high byte.
    EXPECT_EQ(d[sdo_table()], (TableEntry{0, 2, 18, 2}));
    for (auto [record, index] : {std::pair{0, 0x20}, {1, 0x20}, {2, 0x30}, {3, 0x30}}) {
        EXPECT_EQ(images.bank(1)[9 * record + 1], index) << record;
    }
    // The low byte of record 1's key is 0x01, so 0x2001 stayed after 0x2000 as in the document.
    EXPECT_EQ(images.bank(1)[9 * 1 + 2], 0x01);  // document order within a group
    // The EMCY row with 33 is written first but lands in the second group at 18; the row with 0 is
    // at 0.
    EXPECT_EQ(d[emcy_table()], (TableEntry{0, 1, 18, 1}));
    EXPECT_EQ(images.bank(2)[0], 1);
    EXPECT_EQ(images.bank(2)[18], 9);
}

// The EMCY word map writes its Can0 words (extdata 0) first; the gateway takes
// the Can1 words (extdata 1) as the first group.
TEST(BankDirectoryTest, EmcyWordsOfBothPagesFollowTheDirectory) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.table("emcyword", {test::word_row("0x2000", "0"), test::word_row("0x2001", "0"),
                               test::word_row("0x2100", "1")});
    BankImages images;
    compile(project, images);
    const TableDirectory d = read_directory(images);

    // The one extdata 1 word sits at 0, and the two extdata 0 words fill the second group at 53
    // and 106. The PDO table, here empty, starts at 3 × 53 = 159.
    EXPECT_EQ(d[emcy_word_table()], (TableEntry{0, 1, 53, 2}));
    EXPECT_EQ(bytes_at(images.bank(2), 0, 2), (Bytes{0x21, 0x00}));
    EXPECT_EQ(bytes_at(images.bank(2), 53, 2), (Bytes{0x20, 0x00}));
    EXPECT_EQ(bytes_at(images.bank(2), 106, 2), (Bytes{0x20, 0x01}));
    EXPECT_EQ(d[pdo_table()], (TableEntry{159, 0, 159, 0}));
}

// Any mix of groups, zero keys and empty conf: every counted record stands in
// its group's place, and nothing else does.
TEST(BankDirectoryTest, RandomDocumentsPointEachGroupAtItsOwnRecords) {
    // A fixed seed makes every run draw the same 20 projects.
    std::mt19937 random(4);
    // Picks one of the given values at random; the empty strings test blank conf, key and PDO
    // cells.
    auto pick = [&](std::initializer_list<const char*> values) {
        return std::string(values.begin()[random() % values.size()]);
    };
    for (int round = 0; round < 20; ++round) {
        BankProject project;
        project.write("pargen.xml", test::default_pargen());
        std::vector<std::string> sdo, pdo;
        for (int i = 0; i < 12; ++i) {
            sdo.push_back(
                test::sdo_row(pick({"0", "1", "16", "17", ""}), pick({"0", "0x2000", ""})));
            pdo.push_back(test::pdo_row(pick({"0", "0x181", ""}), pick({"0", "2", "3", "1"})));
        }
        project.table("sdo", sdo);
        project.table("rpdodef", pdo);
        BankImages images;
        compile(project, images);
        const TableDirectory d = read_directory(images);
        const BankImages::Bank& bank1 = images.bank(1);
        const BankImages::Bank& bank2 = images.bank(2);

        // No stored PDOs are written, so the SDO table starts at 0 in bank 1 and records are read
        // at 9 × i. Bit 0 of conf must be clear in the first group and set in the second, and no
        // counted key may be 0.
        ASSERT_EQ(d[sdo_table()].second_offset,
                  d[sdo_table()].start + 9 * d[sdo_table()].first_count);
        for (int i = 0; i < d[sdo_table()].first_count + d[sdo_table()].second_count; ++i) {
            const std::size_t at = 9 * static_cast<std::size_t>(i);
            EXPECT_EQ(bank1[at] & 1, i < d[sdo_table()].first_count ? 0 : 1) << round << " " << i;
            EXPECT_NE(u16(bank1, at + 1), 0) << round << " " << i;
        }
        // The key's high byte just past the last counted record must be 0, so no left-out row was
        // packed there.
        EXPECT_EQ(bank1[9 * (d[sdo_table()].first_count + d[sdo_table()].second_count) + 1], 0);
        ASSERT_EQ(d[pdo_table()].second_offset,
                  d[pdo_table()].start + 6 * d[pdo_table()].first_count);
        for (int i = 0; i < d[pdo_table()].first_count + d[pdo_table()].second_count; ++i) {
            const std::size_t at = d[pdo_table()].start + 6 * static_cast<std::size_t>(i);
            // For PDOs the group shows in bit 1 (value 2) of each record's fourth byte: set in the
            // first group, clear in the second.
            EXPECT_EQ((bank2[at + 3] & 2) != 0, i < d[pdo_table()].first_count)
                << round << " " << i;
            EXPECT_NE(u16(bank2, at), 0) << round << " " << i;
        }
    }
}

// Images used to keep whatever an earlier compile put there.
TEST(BankDirectoryTest, CompilingAnotherProjectFirstChangesNothing) {
    BankProject a;
    // A's parameters all differ from the defaults and its tables are larger than B's. Anything
    // left over from compiling A would therefore change B's banks or files.
    a.write("pargen.xml",
            "<ParametriGenerali><idA>5</idA><BoudA>500</BoudA><idB>6</idB>"
            "<BoudB>125</BoudB><timeoutsdo>7</timeoutsdo><baudmodbus>1</baudmodbus>"
            "<parity>1</parity><ser>1</ser><devid>1</devid></ParametriGenerali>");
    a.table("sdo", {test::sdo_row("0", "0x2000"), test::sdo_row("1", "0x2001")});
    a.table("emcyword", {test::word_row("0x2200", "1")});
    a.table("rpdodef", {test::pdo_row("0x181", "2"), test::pdo_row("0x182", "2")});
    BankProject b;
    b.write("pargen.xml", test::default_pargen());
    b.table("sdo", {test::sdo_row("0", "0x4000")});

    // alone gets B compiled into fresh images; after gets A and then B compiled into the same
    // images.
    BankImages alone, after;
    MessageRecorder messages;
    ASSERT_TRUE(
        update_device(b.path(), alone, messages, CheckAnswer::UpdateAnyway).every_file_written());
    const std::string alone_bank1 = test::read_file(bank_file_path(b.path(), 1));
    const std::string alone_bank2 = test::read_file(bank_file_path(b.path(), 2));
    ASSERT_TRUE(
        update_device(a.path(), after, messages, CheckAnswer::UpdateAnyway).every_file_written());
    ASSERT_TRUE(
        update_device(b.path(), after, messages, CheckAnswer::UpdateAnyway).every_file_written());
    EXPECT_EQ(after.banks, alone.banks);
    EXPECT_EQ(test::read_file(bank_file_path(b.path(), 1)), alone_bank1);
    EXPECT_EQ(test::read_file(bank_file_path(b.path(), 2)), alone_bank2);
}

}  // namespace
}  // namespace fenwarp
