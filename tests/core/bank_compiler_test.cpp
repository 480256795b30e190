/*
 * Checks that compile_banks, run on a project directory of XML documents loaded by read_project,
 * packs each table's records into numbered bank images and reports problems as errors and
 * warnings. The helpers wrap the compile, flatten its messages and scan byte ranges for zeros. The
 * tests build a BankProject, write documents into it and compare exact bytes at fixed offsets. The
 * parameterized suite feeds one broken document at a time and expects a single stopping error that
 * names its place.
 */
#include "core/banks/bank_compiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bank_test_project.h"
#include "core/documents/table/table_catalogue.h"
#include "core/error.h"

namespace fenwarp {
namespace {

using test::BankProject;
using test::bytes_at;
using Bytes = std::vector<std::uint8_t>;

// The six headlines, with the pargen.xml message last; tests reorder or trim this list because
// that message is the only one raised as an error.
const std::vector<std::string> all_missing = {
    "File SDO xml not found",        "File SDO PDO xml not found",
    "File EMCY xml not found",       "File EMCY Word xml not found",
    "File reader PDO xml not found", "File Parametres xml not found"};

// The project is read back from its directory on every call, so documents written before the call
// are the ones compiled; images is filled in place.
CompileOutcome compile(const BankProject& project, BankImages& images) {
    return compile_banks(read_project(project.path()), images);
}

// The messages the compile has always shown, warnings after errors.
std::vector<std::string> headlines(const Outcome& outcome) {
    std::vector<std::string> texts;
    // Pointers let both lists be walked in one loop without copying, errors first.
    for (const auto* group : {&outcome.errors, &outcome.warnings}) {
        for (const Problem& problem : *group) texts.push_back(problem.headline);
    }
    return texts;
}

// Checks the half-open range [from, to), which by default is the whole 16384 bytes; an empty range
// counts as all zero.
bool all_zero(const BankImages::Bank& bank, std::size_t from = 0, std::size_t to = 16384) {
    for (std::size_t i = from; i < to; ++i) {
        if (bank[i] != 0) return false;
    }
    return true;
}

TEST(BankCompilerTest, ProjectWithoutDocumentsShowsSixMessagesAndIsIncomplete) {
    BankProject project;
    BankImages images;
    const CompileOutcome outcome = compile(project, images);
    // With no pargen.xml the compile stops, so it is not complete.
    EXPECT_FALSE(outcome.complete());
    // The five missing tables are warnings; no pargen.xml stops the compile.
    std::vector<std::string> expected = {all_missing.back()};
    // Expected order: the pargen.xml error first, then the five table warnings in their listed
    // order.
    expected.insert(expected.end(), all_missing.begin(), all_missing.end() - 1);
    EXPECT_EQ(headlines(outcome.outcome), expected);
    EXPECT_EQ(outcome.outcome.errors.at(0).place.document, "pargen.xml");
}

TEST(BankCompilerTest, DefaultPargenAloneGivesTheParameterBlockAndEmptyTables) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    BankImages images;
    CompileOutcome outcome = compile(project, images);

    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(headlines(outcome.outcome),
              std::vector<std::string>(all_missing.begin(), all_missing.end() - 1));
    // Thirteen bytes ending the bank: 16284 + 13 = 16297, where the second zero check starts.
    const Bytes parameters = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A,
                              0x01, 0x00, 0xFA, 0x01, 0x03, 0xE8};
    EXPECT_EQ(bytes_at(images.bank(2), 16284, 13), parameters);
    EXPECT_TRUE(all_zero(images.bank(2), 0, 16284));
    EXPECT_TRUE(all_zero(images.bank(2), 16297));  // directory of empty tables, then unused
    // Streaming n names the failing bank in the test output.
    for (int n : {1, 3, 4, 5}) EXPECT_TRUE(all_zero(images.bank(n))) << n;
}

TEST(BankCompilerTest, PacksEachRecordLayout) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // The sdo record goes first in bank 1 and the sdopdo record follows it directly at offset 9.
    project.table("sdo", {test::sdo_row("16", "0x2000")});
    project.table("sdopdo", {test::stored_row("0x2100", "0x81")});
    // Each emcydef attribute takes one or two bytes, 18 in all, and the record opens bank 2.
    project.table("emcydef", {test::row({{"id_dev", "7"},
                                         {"mask_eq_ec", "0x8130"},
                                         {"mask_eq_er", "0x5A"},
                                         {"mask_eq_m1", "0x0102"},
                                         {"mask_eq_m2", "0x0304"},
                                         {"mask_eq_m3", "5"},
                                         {"enmask_eq_ec", "0xFFFF"},
                                         {"enmask_eq_er", "0xFF"},
                                         {"enmask_eq_m1", "0"},
                                         {"enmask_eq_m2", "0"},
                                         {"enmask_eq_m3", "0"},
                                         {"bypass_set", "3"}})});
    // Five header bytes plus three bytes for each of sixteen bits gives the 53-byte record; bit +
    // 200 stays at most 215, so every value fits a byte.
    test::Attributes word = {
        {"index_addrm", "0x2200"}, {"subindex", "2"}, {"extdata", "1"}, {"devid", "9"}};
    for (int bit = 0; bit < 16; ++bit) {
        word.emplace_back("bit" + std::to_string(bit) + "_b0", std::to_string(bit));
        word.emplace_back("bit" + std::to_string(bit) + "_b1", std::to_string(bit + 100));
        word.emplace_back("bit" + std::to_string(bit) + "_poscomp", std::to_string(bit + 200));
    }
    project.table("emcyword", {test::row(word)});
    project.table("rpdodef", {test::pdo_row("0x181", "2")});
    BankImages images;
    const CompileOutcome outcome = compile(project, images);
    ASSERT_TRUE(outcome.complete());

    // Two-byte fields are stored high byte first: 0x2000 packs as 0x20, 0x00 and 0x6000 as 0x60,
    // 0x00.
    EXPECT_EQ(bytes_at(images.bank(1), 0, 9),
              (Bytes{0x10, 0x20, 0x00, 0x01, 0x05, 0x60, 0x00, 0x02, 0x02}));
    EXPECT_EQ(bytes_at(images.bank(1), 9, 5), (Bytes{0x21, 0x00, 0x01, 0x81, 0x03}));
    // 0x8130 becomes 0x81, 0x30 and 0xFFFF becomes 0xFF, 0xFF; the zero masks take 2, 2 and 1
    // bytes.
    EXPECT_EQ(bytes_at(images.bank(2), 0, 18), (Bytes{7, 0x81, 0x30, 0x5A, 0x01, 0x02, 0x03, 0x04,
                                                      5, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 3}));
    Bytes packed_word = {0x22, 0x00, 2, 1, 9};
    for (std::uint8_t bit = 0; bit < 16; ++bit) {
        packed_word.insert(packed_word.end(),
                           {bit, std::uint8_t(bit + 100), std::uint8_t(bit + 200)});
    }
    EXPECT_EQ(bytes_at(images.bank(2), 18, 53), packed_word);
    // rpdodef follows at 18 + 53 = 71 and its six bytes end at 77, after which bank 2 is zero up
    // to the parameter block.
    EXPECT_EQ(bytes_at(images.bank(2), 71, 6), (Bytes{0x01, 0x81, 3, 2, 1, 2}));
    EXPECT_TRUE(all_zero(images.bank(2), 77, 16284));
    EXPECT_TRUE(outcome.outcome.errors.empty());
    EXPECT_TRUE(outcome.outcome.warnings.empty());
}

// Hand-written documents may order a record's attributes in any way.
TEST(BankCompilerTest, AttributesAreFoundInAnyOrder) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // Same values as the sdo_row in the layout test, listed in reverse, so the packed bytes must
    // match that test's nine.
    project.table("sdo", {test::row({{"nbyteB", "2"},
                                     {"SubindexB", "2"},
                                     {"IndexB", "0x6000"},
                                     {"devIDB", "5"},
                                     {"SubindexA", "1"},
                                     {"IndexA", "0x2000"},
                                     {"conf", "16"}})});
    BankImages images;
    ASSERT_TRUE(compile(project, images).complete());
    EXPECT_EQ(bytes_at(images.bank(1), 0, 9),
              (Bytes{0x10, 0x20, 0x00, 0x01, 0x05, 0x60, 0x00, 0x02, 0x02}));
}

TEST(BankCompilerTest, ValuesAreCutToTheirFieldAndFailuresReported) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // cobid 0x12345 keeps 0x2345; 300 in a one-byte field is 0x2C; "7x" and "" are all bits set
    project.table("rpdodef", {test::row({{"cobid", "0x12345"},
                                         {"id_dev_orig", "300"},
                                         {"en_bypass", " 2 "},
                                         {"posind", "7x"},
                                         {"n_tpdo", ""}})});
    BankImages images;
    const CompileOutcome outcome = compile(project, images);
    ASSERT_TRUE(outcome.complete());
    // Field widths are cobid 2 bytes and the other four 1 byte each; the padded " 2 " still packs
    // as 2.
    EXPECT_EQ(bytes_at(images.bank(2), 0, 6), (Bytes{0x23, 0x45, 0x2C, 0x02, 0xFF, 0xFF}));
    // The one value that does not convert, by its place; the compile went on.
    ASSERT_EQ(outcome.outcome.errors.size(), 1u);
    const Problem& wrong = outcome.outcome.errors[0];
    EXPECT_EQ(wrong.headline, "Error in conversion string");
    // Records are counted from 1.
    EXPECT_EQ(wrong.place, (Place{.document = "rpdodef.xml", .record = 1, .field = "posind"}));
    EXPECT_EQ(wrong.reason, "\"7x\" is not a number");
}

TEST(BankCompilerTest, EmptyKeysCountAsNotZero) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // The empty IndexA packs as 0xFF, 0xFF at offsets 1 and 2, and the record still counts.
    project.table("sdo", {test::sdo_row("0", "")});
    project.table("emcyword", {test::word_row("", "1")});
    project.table("rpdodef", {test::pdo_row("", "2")});
    BankImages images;
    CompileOutcome outcome = compile(project, images);
    // Each table with an empty key still counts its single record.
    EXPECT_EQ(outcome.directory[sdo_table()].first_count, 1);
    EXPECT_EQ(outcome.directory[emcy_word_table()].first_count, 1);
    EXPECT_EQ(outcome.directory[pdo_table()].first_count, 1);
    EXPECT_EQ(bytes_at(images.bank(1), 1, 2), (Bytes{0xFF, 0xFF}));
}

TEST(BankCompilerTest, RecordWithEmptyConfIsSkipped) {
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    // The first record has an empty conf; the second has conf 0 and IndexA 0x2001.
    project.table("sdo", {test::sdo_row("", "0x2000"), test::sdo_row("0", "0x2001")});
    BankImages images;
    CompileOutcome outcome = compile(project, images);
    EXPECT_EQ(outcome.directory[sdo_table()], (TableEntry{0, 1, 9, 0}));
    // IndexA 0x2001 sits at offset 1, so the skipped record left no bytes ahead of the kept one.
    EXPECT_EQ(bytes_at(images.bank(1), 1, 2), (Bytes{0x20, 0x01}));
    EXPECT_TRUE(outcome.outcome.errors.empty());
    // Five missing-table warnings less the sdo table that is present; the skipped record adds
    // nothing.
    EXPECT_EQ(outcome.outcome.warnings.size(), 4u);  // only the four missing tables
}

// What stops a compile names the document, record and field, and what is
// wrong there, under the message the compile has always shown.
struct Broken {
    // The document to write after the default pargen.xml; for "pargen.xml" it replaces that
    // default.
    const char* file;
    std::string content;
    Place place;
    std::string reason;
};

class BankCompilerErrorTest : public ::testing::TestWithParam<Broken> {};

// Every case gives one error under the same headline and leaves the compile incomplete.
TEST_P(BankCompilerErrorTest, StopsWithAnErrorNamingThePlace) {
    const Broken& c = GetParam();
    BankProject project;
    project.write("pargen.xml", test::default_pargen());
    project.write(c.file, c.content);
    BankImages images;
    const CompileOutcome outcome = compile(project, images);
    EXPECT_FALSE(outcome.complete());
    ASSERT_EQ(outcome.outcome.errors.size(), 1u);
    const Problem& problem = outcome.outcome.errors[0];
    EXPECT_EQ(problem.headline, "Error in reading file XML");
    EXPECT_EQ(problem.place, c.place);
    EXPECT_EQ(problem.reason, c.reason);
}

// Cases cover a missing attribute in a later record, a missing conf or subindex, XML cut off after
// a CRLF line break, an empty document and a pargen.xml with too few elements, which names only
// the document.
INSTANTIATE_TEST_SUITE_P(
    Bank, BankCompilerErrorTest,
    ::testing::Values(Broken{"sdo.xml",
                             test::document("sdo",
                                            {test::sdo_row("0", "1"), test::sdo_row("0", "2"),
                                             test::row({{"conf", "0"}, {"IndexA", "1"}})}),
                             {.document = "sdo.xml", .record = 3, .field = "SubindexA"},
                             "missing attribute"},
                      Broken{"sdo.xml",
                             test::document("sdo", {test::row({{"IndexA", "1"}})}),
                             {.document = "sdo.xml", .record = 1, .field = "conf"},
                             "missing attribute"},
                      Broken{"emcyword.xml",
                             test::document("emcyword", {test::row({{"index_addrm", "1"}})}),
                             {.document = "emcyword.xml", .record = 1, .field = "subindex"},
                             "missing attribute"},
                      Broken{"rpdodef.xml",
                             "<rpdodef>\r\n<row cobid=\"1\"",
                             {.document = "rpdodef.xml", .line = 2, .column = 14},
                             "Error parsing start element tag"},
                      Broken{"emcydef.xml",
                             "",
                             {.document = "emcydef.xml", .line = 1, .column = 1},
                             "No document element found"},
                      Broken{"pargen.xml",
                             "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA></ParametriGenerali>",
                             {.document = "pargen.xml"},
                             "9 elements expected, found 2"}));

}  // namespace
}  // namespace fenwarp
