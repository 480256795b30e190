#include "core/banks/bank_room.h"

#include <gtest/gtest.h>

#include "core/documents/project/project_documents.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_editor.h"
#include "test_support.h"

namespace fenwarp {
namespace {

const std::filesystem::path demo =
    std::filesystem::path(FENWARP_TEST_SOURCE_DIR) / ".." / "demo" / "PROJECTS" / "Example";

// With the editor holding what its document holds, every table's dialog
// shows the figures the check prints for its bank.
TEST(BankRoom, AnEditorHoldingItsDocumentGivesTheCheckFigures) {
    const std::array<BankUse, 2> check = bank_use(read_project(demo));
    for (const TableDescription* table : table_catalogue()) {
        SCOPED_TRACE(table->document);
        const auto editor = table->make_editor();
        ASSERT_TRUE(editor->load(demo / table->document).outcome.done);
        const std::optional<BankUse> use = BankRoom(*table, demo).with(editor->document_records());
        ASSERT_TRUE(use.has_value());
        const BankUse& expected = check[static_cast<std::size_t>(table->packing.bank - 1)];
        EXPECT_EQ(use->bank, expected.bank);
        EXPECT_EQ(use->needed, expected.needed);
        EXPECT_EQ(use->available, expected.available);
    }
}

// The table's own bytes follow the records given, the others' stay as saved;
// the table fits up to the bank's last byte and not one record more.
TEST(BankRoom, TheRoomFollowsTheRecordsAndEndsAtTheBanksSize) {
    const auto editor = sdo_table().make_editor();
    ASSERT_TRUE(editor->load(demo / "sdo.xml").outcome.done);
    std::vector<TableRecord> records = editor->document_records();
    ASSERT_FALSE(records.empty());
    const BankRoom room(sdo_table(), demo);
    const BankUse saved = *room.with(records);
    const TableRecord one = records.front();
    records.push_back(one);
    const std::size_t size = room.with(records)->needed - saved.needed;
    ASSERT_GT(size, 0u);
    records.pop_back();

    const std::size_t free = saved.available - saved.needed;
    records.insert(records.end(), free / size, one);
    const BankUse full = *room.with(records);
    EXPECT_TRUE(full.fits());
    EXPECT_LT(full.available - full.needed, size);
    records.push_back(one);
    EXPECT_FALSE(room.with(records)->fits());

    // Without records the table takes nothing; the other tables stay counted.
    const BankUse none = *room.with({});
    EXPECT_EQ(none.needed, saved.needed - size * editor->document_records().size());
}

// A record that lacks a packed field gives no figure, and a project folder
// without the bank's other tables counts them as empty.
TEST(BankRoom, ARecordThatDoesNotPackGivesNoFigure) {
    test::TempDir empty;
    const BankRoom room(pdo_table(), empty.path());
    EXPECT_EQ(room.with({})->needed, 0u);
    EXPECT_EQ(room.with({})->available, bank_room(pdo_table().packing.bank));
    EXPECT_FALSE(room.with({TableRecord{"1"}}).has_value());
}

TEST(TableEditor, HoldsRecordsOnlyWhenASaveWouldWriteOne) {
    for (const TableDescription* table : table_catalogue()) {
        SCOPED_TRACE(table->document);
        const auto editor = table->make_editor();
        EXPECT_FALSE(editor->holds_records());
        ASSERT_TRUE(editor->load(demo / table->document).outcome.done);
        EXPECT_EQ(editor->holds_records(), !editor->document_records().empty());
    }
}

}  // namespace
}  // namespace fenwarp
