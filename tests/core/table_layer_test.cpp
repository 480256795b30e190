// The table descriptions and the document reading and writing every table shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_editor.h"
#include "core/documents/table/table_reader.h"
#include "core/documents/table/table_writer.h"
#include "core/documents/xml_document.h"
#include "test_support.h"

namespace fenwarp {
namespace {

// For each catalogued table, the document is base_name plus ".xml", each field has one heading,
// the direction field is a real field, find_table returns the same description, and the table can
// make an editor. The catalogue order is fixed as listed, and find_table matches names exactly, so
// "SDO" finds nothing.
TEST(TableCatalogue, EachTableNamesItsDocumentSheetAndColumnsOnce) {
    std::vector<std::string> names;
    for (const TableDescription* table : table_catalogue()) {
        names.push_back(table->base_name);
        EXPECT_EQ(std::string(table->document), std::string(table->base_name) + ".xml");
        EXPECT_EQ(table->headings.size(), table->field_count()) << table->base_name;
        EXPECT_LT(table->direction_field, table->field_count()) << table->base_name;
        EXPECT_EQ(find_table(table->base_name), table);
        EXPECT_NE(table->make_editor(), nullptr) << table->base_name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sdo", "rpdodef", "sdopdo", "emcydef", "emcyword"}));
    EXPECT_EQ(find_table("SDO"), nullptr);
    // emcyword has 52 fields, so its last attribute sits at index 51.
    EXPECT_EQ(emcy_word_table().field_count(), 52u);
    EXPECT_EQ(emcy_word_table().attributes[51], "bit15_poscomp");
    EXPECT_EQ(emcy_table().attributes[emcy_table().direction_field], "bypass_set");
}

// Tooltips name each field, and Find looks only in fields the table has:
// a misspelt name would leave a column without its hint or Find blind.
TEST(TableCatalogue, EveryFieldHasAHintAndFindLooksInRealFields) {
    for (const TableDescription* table : table_catalogue()) {
        ASSERT_EQ(table->hints.size(), table->field_count()) << table->base_name;
        for (const std::string& attribute : table->attributes) {
            EXPECT_FALSE(table->hint(attribute).empty()) << table->base_name << " " << attribute;
        }
        EXPECT_FALSE(table->find_fields.empty()) << table->base_name;
        EXPECT_EQ(table->find_positions().size(), table->find_fields.size()) << table->base_name;
    }
    EXPECT_NE(emcy_table().hint("bypass_set").find("alias"), std::string::npos);
    EXPECT_NE(emcy_word_table().hint("bit15_poscomp").find("bit 15"), std::string::npos);
    EXPECT_EQ(sdo_table().hint("nothing"), "");
    // sdo's attributes run conf, IndexA, SubindexA, devIDB, IndexB, SubindexB, nbyteB and then an
    // eighth one, so Find searches IndexA, devIDB, IndexB and that eighth field.
    EXPECT_EQ(sdo_table().find_positions(), (std::vector<std::size_t>{1, 3, 4, 7}));
}

// The gateway's view of the tables: record sizes, where each lies and which
// directory slot describes it. A slip here moves every byte after it.
TEST(TableCatalogue, PackingMatchesTheGatewaysLayout) {
    // Turns a table list into its base names, so each order below is compared as plain strings.
    auto names = [](const std::vector<const TableDescription*>& tables) {
        std::vector<std::string> list;
        for (const TableDescription* table : tables) list.push_back(table->base_name);
        return list;
    };
    // Three orders differ. Packing moves rpdodef to the end. The directory places sdopdo last.
    // Bank 1 holds only sdo and sdopdo.
    EXPECT_EQ(names(packing_order()),
              (std::vector<std::string>{"sdo", "sdopdo", "emcydef", "emcyword", "rpdodef"}));
    EXPECT_EQ(names(tables_in_bank(1)), (std::vector<std::string>{"sdo", "sdopdo"}));
    EXPECT_EQ(names(directory_tables()),
              (std::vector<std::string>{"sdo", "emcydef", "emcyword", "rpdodef", "sdopdo"}));
    // The expected record_size of each table. Packing may cover fewer fields than the table has,
    // as sdo's 7 widths do for its 8 fields, but it must always include the direction field.
    const std::pair<const TableDescription*, std::size_t> sizes[] = {{&sdo_table(), 9},
                                                                     {&stored_pdo_table(), 5},
                                                                     {&emcy_table(), 18},
                                                                     {&emcy_word_table(), 53},
                                                                     {&pdo_table(), 6}};
    for (const auto& [table, size] : sizes) {
        EXPECT_EQ(table->record_size(), size) << table->base_name;
        EXPECT_LE(table->packing.widths.size(), table->field_count()) << table->base_name;
        EXPECT_LT(table->direction_field, table->packing.widths.size()) << table->base_name;
    }
    EXPECT_EQ(sdo_table().packing.widths.size(), 7u);  // the mnemonic is not packed
    // The first group: the page whose direction bit the gateway reads first.
    EXPECT_EQ(emcy_word_table().packing.first_group_page, 1);
    EXPECT_EQ(pdo_table().pages.page_of(0x02), 0);
    EXPECT_EQ(sdo_table().pages.page_of(0x01), 1);
}

class TableDocumentTest : public ::testing::Test {
  protected:
    // Writes the XML to rpdodef.xml, reads it as the rpdodef table and collects the records in
    // callback order; the callback's index argument is not used.
    std::vector<TableRecord> read(const std::string& xml) {
        test::write_file(file, xml);
        std::vector<TableRecord> records;
        read_table_document(pdo_table(), file,
                            [&](std::size_t, TableRecord&& record) { records.push_back(record); });
        return records;
    }
    test::TempDir dir;
    std::filesystem::path file = dir / "rpdodef.xml";
};

// The element name is ignored, and values take the table's attribute order whatever order the XML
// gives them in: the reversed second element still reads as a to e.
TEST_F(TableDocumentTest, RecordsComeInDocumentOrderWhateverTheirElementName) {
    const auto records = read(
        "<rpdodef><row cobid='1' id_dev_orig='2' en_bypass='3' posind='4' n_tpdo='5'/>"
        "<x n_tpdo='e' posind='d' en_bypass='c' id_dev_orig='b' cobid='a'/></rpdodef>");
    EXPECT_EQ(records,
              (std::vector<TableRecord>{{"1", "2", "3", "4", "5"}, {"a", "b", "c", "d", "e"}}));
}

// posind is missing from the second record only. The error names the bare file name, the record
// counted from 1 and the attribute. The first record has already reached the callback, so records
// are handed over as they are read.
TEST_F(TableDocumentTest, AMissingAttributeNamesRecordAndAttributeAfterTheRecordsBefore) {
    test::write_file(file,
                     "<rpdodef><row cobid='1' id_dev_orig='2' en_bypass='3' posind='4' n_tpdo='5'/>"
                     "<row cobid='1' id_dev_orig='2' en_bypass='3' n_tpdo='5'/></rpdodef>");
    std::size_t taken = 0;
    try {
        read_table_document(pdo_table(), file, [&](std::size_t, TableRecord&&) { ++taken; });
        FAIL() << "no error";
    } catch (const Failure& e) {
        EXPECT_EQ(e.problem().place,
                  (Place{.document = "rpdodef.xml", .record = 2, .field = "posind"}));
        EXPECT_EQ(e.problem().reason, "missing attribute");
    }
    EXPECT_EQ(taken, 1u);
}

// sdo's eighth attribute is optional, so leaving it out reads as an empty string and the document
// counts as Read. A file that is not there is reported as Missing, not thrown.
TEST_F(TableDocumentTest, OnlyAnOptionalAttributeMayBeMissing) {
    test::write_file(dir / "sdo.xml",
                     "<sdo><row conf='0' IndexA='1' SubindexA='2' devIDB='3' IndexB='4' "
                     "SubindexB='5' nbyteB='6'/></sdo>");
    TableRecord got;
    EXPECT_EQ(read_table_document(sdo_table(), dir / "sdo.xml",
                                  [&](std::size_t, TableRecord&& record) { got = record; }),
              DocumentState::Read);
    EXPECT_EQ(got, (TableRecord{"0", "1", "2", "3", "4", "5", "6", ""}));
    EXPECT_EQ(read_table_document(sdo_table(), dir / "none.xml", [](std::size_t, TableRecord&&) {}),
              DocumentState::Missing);
}

// Each record is written as a row element carrying every attribute in table order, double-quoted,
// even when empty. The document ends in CRLF, and an empty table is written as a self-closing
// root.
TEST_F(TableDocumentTest, WritingGivesEveryAttributeInTableOrder) {
    write_table_document(pdo_table(), {{"0x181", "1", "3", "", "2"}}, file);
    EXPECT_EQ(test::read_file(file),
              "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"3\" posind=\"\" "
              "n_tpdo=\"2\"/></rpdodef>\r\n");
    write_table_document(pdo_table(), {}, file);
    EXPECT_EQ(test::read_file(file), "<rpdodef/>\r\n");
}

}  // namespace
}  // namespace fenwarp
