// Stored PDO entries stay with their PDO when rpdodef.xml changes: the PDO
// dialog's question, the rewrite of sdopdo.xml, the check and the compile.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bank_test_project.h"
#include "core/banks/bank_compiler.h"
#include "core/banks/bank_decoder.h"
#include "core/check/project_checker.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/sdopdo/stored_links.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/messages.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;
using test::document;
using test::pdo_row;
using test::row;

// Three PDOs from CAN 0 to CAN 1 (tab "Can1") and one the other way.
std::string three_pdos(const std::vector<std::string>& more = {}) {
    std::vector<std::string> rows = {pdo_row("0x180", "3"), pdo_row("0x181", "3"),
                                     pdo_row("0x381", "3")};
    rows.insert(rows.end(), more.begin(), more.end());
    rows.push_back(pdo_row("0x202", "1"));
    return document("rpdodef", rows);
}

std::string stored_row(const std::string& nrpdo, const std::string& cobid = "") {
    test::Attributes attributes = {
        {"index", "0x2500"}, {"subindex", "0"}, {"nrpdo", nrpdo}, {"poscomp", "18"}};
    if (!cobid.empty()) attributes.emplace_back("cobid", cobid);
    return row(attributes);
}

class StoredLinksTest : public ::testing::Test {
  protected:
    StoredLinksTest() {
        project.write("pargen.xml", test::default_pargen());
        project.table("sdo", {});
        project.table("emcydef", {});
        project.table("emcyword", {});
        project.write("rpdodef.xml", three_pdos());
        project.table("sdopdo", {});
    }
    fs::path path(const char* name) const { return project.path() / name; }
    std::string read(const char* name) const { return test::read_file(path(name)); }

    // Tab Can1, PDO 0x381: New SDO 0x2500/0, B1 B2, OK.
    void store_entry_on_0x381() {
        StoredPdoEditor stored;
        stored.load(StoredPdoDocuments::beside(path("sdopdo.xml")));
        stored.pdo_click(1, 2);
        stored.set_edits(1, "0x2500", "0");
        stored.set_choices(1, 1, 2);
        MessageRecorder messages;
        ASSERT_EQ(stored.new_sdo(1, messages), EntryOutcome::Done);
        ASSERT_TRUE(stored.save_on_ok(path("sdopdo.xml"), {}).done);
    }
    // Define Translate PDO: cobid 0x185 in the first free row of "PDO From
    // Can0 to Can1".
    // `row`: the grid row; row 5 leaves row 4 empty, a gap OK asks about.
    void add_0x185(PdoEditor& pdo, std::size_t row = 4) {
        pdo.load(path("rpdodef.xml"));
        TextGrid& sga = pdo.page(0);
        for (const auto& [column, text] : std::vector<std::pair<std::size_t, std::string>>{
                 {1, "0x185"}, {2, "3"}, {3, "1"}, {4, "1"}, {5, "2"}}) {
            sga.set_cell(row, column, text);
        }
    }
    // A copy: the questions are often a temporary.
    static std::optional<OkQuestion> question(const std::vector<OkQuestion>& questions,
                                              const char* key) {
        for (const OkQuestion& q : questions) {
            if (q.key == key) return q;
        }
        return std::nullopt;
    }
    std::vector<Finding> errors_at(const char* field) {
        std::vector<Finding> found;
        for (const Finding& f : check_project(project.path()).findings) {
            if (f.severity == Severity::Error && f.document == "sdopdo.xml" && f.field == field)
                found.push_back(f);
        }
        return found;
    }

    test::BankProject project;
};

TEST_F(StoredLinksTest, TheStoredDialogRecordsThePdoOfEachEntry) {
    store_entry_on_0x381();
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("131", "0x381")}) + "\r\n");
    EXPECT_TRUE(errors_at("cobid").empty());
}

TEST_F(StoredLinksTest, KeepWithTheirPdoRewritesThePositionAndTheBanksFillThePdo) {
    store_entry_on_0x381();
    PdoEditor pdo;
    add_0x185(pdo);
    const std::vector<OkQuestion> questions = pdo.ok_questions(path("rpdodef.xml"));
    const std::optional<OkQuestion> moved = question(questions, "stored_entries");
    ASSERT_TRUE(moved.has_value());
    EXPECT_NE(moved->text.find("tab Can1, 0x2500/0: PDO 0x381 -> 0x185"), std::string::npos)
        << moved->text;
    EXPECT_EQ(moved->choices, (std::vector<std::string>{"Keep them with their PDO", "Leave them"}));
    // Going back saves nothing.
    EXPECT_FALSE(pdo.save_on_ok(path("rpdodef.xml"), {}).done);
    EXPECT_EQ(read("rpdodef.xml"), three_pdos());

    ASSERT_TRUE(pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 0}}).done);
    EXPECT_EQ(read("rpdodef.xml").find("0x185"), three_pdos().find("0x381"));
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("132", "0x381")}) + "\r\n");
    EXPECT_TRUE(check_project(project.path()).findings.empty());
    // Nothing moves any more: the next OK asks nothing.
    EXPECT_FALSE(question(pdo.ok_questions(path("rpdodef.xml")), "stored_entries").has_value());

    // The gateway fills the object from the PDO of its position: 0x381.
    BankImages images;
    ASSERT_TRUE(compile_banks(read_project(project.path()), images).complete());
    const DecodedBanks banks = decode_banks(images);
    const DecodedTable* stored = nullptr;
    const DecodedTable* pdos = nullptr;
    for (const DecodedTable& table : banks.tables) {
        if (table.table == &stored_pdo_table()) stored = &table;
        if (table.table == &pdo_table()) pdos = &table;
    }
    ASSERT_TRUE(stored != nullptr && pdos != nullptr);
    ASSERT_EQ(stored->records.size(), 1u);
    const std::uint16_t nrpdo = stored->records[0][2];
    EXPECT_EQ(nrpdo & 0x80, 0x80);  // the first group of PDOs: CAN 0 to CAN 1
    EXPECT_EQ(pdos->records.at((nrpdo & 0x7F) - 1u)[0], 0x381);
}

// A PDO typed below an empty row comes into the document once OK closes the
// gap, so OK asks about the entries it moves in the same round.
TEST_F(StoredLinksTest, APdoBelowAGapIsAskedAboutWithTheGap) {
    store_entry_on_0x381();
    PdoEditor pdo;
    add_0x185(pdo, 5);
    const std::vector<OkQuestion> questions = pdo.ok_questions(path("rpdodef.xml"));
    ASSERT_TRUE(question(questions, "close_gaps").has_value());
    const std::optional<OkQuestion> moved = question(questions, "stored_entries");
    ASSERT_TRUE(moved.has_value());
    EXPECT_NE(moved->text.find("0x381 -> 0x185"), std::string::npos) << moved->text;
    ASSERT_TRUE(
        pdo.save_on_ok(path("rpdodef.xml"), {{"close_gaps", 0}, {"stored_entries", 0}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("132", "0x381")}) + "\r\n");
    EXPECT_TRUE(check_project(project.path()).findings.empty());
}

// rpdodef.xml is saved when sdopdo.xml cannot be rewritten: the save is
// done, and its outcome says what was not kept, for the dialog to show.
TEST_F(StoredLinksTest, ARewriteThatFailsIsSaidWithTheSave) {
    store_entry_on_0x381();
    const std::string before = read("sdopdo.xml");
    std::filesystem::permissions(path("sdopdo.xml"), std::filesystem::perms::owner_read);
    PdoEditor pdo;
    add_0x185(pdo);
    const Outcome saved = pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 0}});
    std::filesystem::permissions(path("sdopdo.xml"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(saved.done);
    ASSERT_EQ(saved.errors.size(), 1u);
    EXPECT_EQ(saved.errors[0].place.document, "sdopdo.xml");
    EXPECT_EQ(read("sdopdo.xml"), before);
    EXPECT_EQ(read("rpdodef.xml").find("0x185"), three_pdos().find("0x381"));
}

TEST_F(StoredLinksTest, LeaveThemKeepsSdopdoAndTheCheckReportsTheMovedEntry) {
    store_entry_on_0x381();
    const std::string before = read("sdopdo.xml");
    PdoEditor pdo;
    add_0x185(pdo);
    ASSERT_TRUE(pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 1}}).done);
    EXPECT_EQ(read("sdopdo.xml"), before);
    const std::vector<Finding> found = errors_at("cobid");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record_number, 1u);
    EXPECT_EQ(found[0].page, "Can1");
    EXPECT_NE(found[0].reason.find("recorded for PDO 0x381, but nrpdo 131 names PDO 3 of tab "
                                   "Can1, 0x185"),
              std::string::npos)
        << found[0].reason;
    // The next OK of the PDO dialog asks again.
    EXPECT_TRUE(question(pdo.ok_questions(path("rpdodef.xml")), "stored_entries").has_value());
}

// An entry saved before entries recorded their PDO: "Leave them" records
// the PDO it belonged to, so the check still names the move.
TEST_F(StoredLinksTest, LeaveThemRecordsThePdoOfAnEntryThatRecordedNone) {
    project.write("sdopdo.xml", document("sdopdo", {stored_row("131")}));
    PdoEditor pdo;
    add_0x185(pdo);
    ASSERT_TRUE(question(pdo.ok_questions(path("rpdodef.xml")), "stored_entries").has_value());
    ASSERT_TRUE(pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 1}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("131", "0x381")}) + "\r\n");
    EXPECT_EQ(errors_at("cobid").size(), 1u);
}

TEST_F(StoredLinksTest, AHandEditOfRpdodefGivesTheSameFinding) {
    store_entry_on_0x381();
    project.write("rpdodef.xml", document("rpdodef", {pdo_row("0x180", "3"), pdo_row("0x181", "3"),
                                                      pdo_row("0x185", "3"), pdo_row("0x381", "3"),
                                                      pdo_row("0x202", "1")}));
    ASSERT_EQ(errors_at("cobid").size(), 1u);
    // Equal values in other forms are the same PDO; a document without the
    // attribute, or with it empty, records none.
    for (const std::string& sdopdo :
         {document("sdopdo", {stored_row("132", "897")}), document("sdopdo", {stored_row("131")}),
          document("sdopdo", {stored_row("131", " ")})}) {
        project.write("sdopdo.xml", sdopdo);
        EXPECT_TRUE(errors_at("cobid").empty()) << sdopdo;
        EXPECT_TRUE(errors_at("nrpdo").empty()) << sdopdo;
    }
}

TEST_F(StoredLinksTest, AnEntryWhosePdoIsRemovedIsNamedAndNeverDroppedSilently) {
    store_entry_on_0x381();
    PdoEditor pdo;
    pdo.load(path("rpdodef.xml"));
    for (std::size_t column = 1; column <= 5; ++column) pdo.page(0).set_cell(3, column, "");
    const std::optional<OkQuestion> moved =
        question(pdo.ok_questions(path("rpdodef.xml")), "stored_entries");
    ASSERT_TRUE(moved.has_value());
    EXPECT_NE(moved->text.find("0x2500/0: PDO 0x381 -> no PDO (position 3); its PDO is gone"),
              std::string::npos)
        << moved->text;
    ASSERT_TRUE(pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 0}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("131", "0x381")}) + "\r\n");

    // The stored dialog names it on load and asks before it drops it.
    StoredPdoEditor stored;
    const LoadResult loaded = stored.load(path("sdopdo.xml"));
    ASSERT_EQ(loaded.dropped_records.size(), 1u);
    const std::vector<OkQuestion> questions = stored.ok_questions(path("sdopdo.xml"));
    const std::optional<OkQuestion> orphans = question(questions, "drop_orphans");
    ASSERT_TRUE(orphans.has_value());
    EXPECT_NE(orphans->text.find("tab Can1, 0x2500/0, nrpdo 131 (PDO 0x381)"), std::string::npos);
    EXPECT_FALSE(stored.save_on_ok(path("sdopdo.xml"), {}).done);
    ASSERT_TRUE(stored.save_on_ok(path("sdopdo.xml"), {{"drop_orphans", 1}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("131", "0x381")}) + "\r\n");
    stored.load(path("sdopdo.xml"));
    ASSERT_TRUE(stored.save_on_ok(path("sdopdo.xml"), {{"drop_orphans", 0}}).done);
    EXPECT_EQ(read("sdopdo.xml"), "<sdopdo/>\r\n");
}

TEST_F(StoredLinksTest, TheStoredDialogMarksAMovedEntryAndCanKeepItWithItsPdo) {
    store_entry_on_0x381();
    PdoEditor pdo;
    add_0x185(pdo);
    ASSERT_TRUE(pdo.save_on_ok(path("rpdodef.xml"), {{"stored_entries", 1}}).done);

    StoredPdoEditor stored;
    const LoadResult loaded = stored.load(path("sdopdo.xml"));
    ASSERT_EQ(loaded.outcome.warnings.size(), 1u);
    EXPECT_EQ(loaded.outcome.warnings[0].headline, StoredPdoEditor::stored_moved_headline);
    stored.pdo_click(1, 2);  // 0x185, where its position lists it
    ASSERT_EQ(stored.tab(1).entry_items.size(), 1u);
    EXPECT_TRUE(stored.entry_moved(1, 0));
    EXPECT_EQ(stored.entry_text(1, 0), "Sdo0  0x2500/0  B1 B2  (recorded for PDO 0x381)");
    const std::optional<OkQuestion> moved =
        question(stored.ok_questions(path("sdopdo.xml")), "stored_moved");
    ASSERT_TRUE(moved.has_value());
    EXPECT_NE(moved->text.find("tab Can1, PDO 0x185, 0x2500/0: recorded for PDO 0x381"),
              std::string::npos)
        << moved->text;
    ASSERT_TRUE(stored.save_on_ok(path("sdopdo.xml"), {{"stored_moved", 0}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("132", "0x381")}) + "\r\n");
    EXPECT_TRUE(errors_at("cobid").empty());

    // "Keep them where they are" takes the PDO it is listed under.
    project.write("sdopdo.xml", document("sdopdo", {stored_row("131", "0x381")}));
    stored.load(path("sdopdo.xml"));
    ASSERT_TRUE(stored.save_on_ok(path("sdopdo.xml"), {{"stored_moved", 1}}).done);
    EXPECT_EQ(read("sdopdo.xml"), document("sdopdo", {stored_row("131", "0x185")}) + "\r\n");
}

// The compile does not pack the attribute: a document with it gives the
// banks the same document without it gives.
TEST_F(StoredLinksTest, TheRecordedCobidChangesNoBankByte) {
    auto banks = [&](const std::string& sdopdo) {
        project.write("sdopdo.xml", sdopdo);
        BankImages images;
        EXPECT_TRUE(compile_banks(read_project(project.path()), images).complete());
        return images;
    };
    const BankImages without = banks(document("sdopdo", {stored_row("131"), stored_row("1")}));
    const BankImages with =
        banks(document("sdopdo", {stored_row("131", "0x381"), stored_row("1", "0x202")}));
    for (int bank = 1; bank <= 5; ++bank) EXPECT_TRUE(without.bank(bank) == with.bank(bank));
}

}  // namespace
}  // namespace fenwarp
