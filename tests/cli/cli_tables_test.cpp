// fenwarp-cli export and import over the table catalogue: each table's CSV,
// the imports that leave its document alone and the one that fills it, and a
// broken document named as every reader of the project names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli_program.h"
#include "core/documents/document_messages.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/reading_problems.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "fixtures/emcy_workbooks.h"
#include "fixtures/workbook_fixtures.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

// The word map's record with its index, subindex and extdata, every bit
// field empty but bit 2's, which hold 7.
std::string word_row(const char* index, const char* subindex, const char* extdata) {
    std::string row = std::string("<row index_addrm=\"") + index + "\" subindex=\"" + subindex +
                      "\" extdata=\"" + extdata + "\" devid=\"4\"";
    for (int bit = 0; bit < 16; ++bit) {
        for (const char* suffix : {"_b0", "_b1", "_poscomp"}) {
            row += " bit" + std::to_string(bit) + suffix + "=\"" + (bit == 2 ? "7" : "") + "\"";
        }
    }
    return row + " />";
}

class CliTablesTest : public ::testing::Test, public test::CliProgram {
  protected:
    CliRun run(const std::string& words) { return run_program(words); }
    static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

    // Every table document empty.
    void write_empty_tables() {
        for (const TableDescription* table : table_catalogue()) {
            test::write_file(project / table->document, "<" + std::string(table->base_name) + "/>");
        }
    }

    test::TestWorkbooks books;
    test::EmcyWorkbooks emcy_books;
};

// An import the table refuses, and what stderr says of it.
struct Refusal {
    const char* workbook;
    const char* says;
};

struct Exchange {
    const char* table;
    std::string document;    // its records before the export
    std::string csv_begins;  // what the exported CSV begins with
    std::vector<Refusal> refused;
    const char* workbook;  // one the import takes whole
    int records;           // the records it takes
    std::vector<std::string> saved_holds;
};

TEST_F(CliTablesTest, EachTableExportsItsCsvAndOnlyAnImportThatCompletesWritesItsDocument) {
    const Exchange cases[] = {
        {"sdo",
         "<sdo><row conf=\"16\" IndexA=\"0x2000\" SubindexA=\"1\" devIDB=\"5\" IndexB=\"0x6000\" "
         "SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"speed\"/></sdo>",
         "0,Index,Subindex,devID,Index,Subindex,nbyte,mnemonico,\r\n16,0x2000,1,5,0x6000,2,2,"
         "speed,\r\n",
         {{"sdo_suffix.xls", "no sheet named sdo"}, {"sdo_stop.xls", "record 2"}},
         "sdo_both.xls",
         4,
         {"IndexA=\"$2001\""}},
        {"rpdodef",
         "<rpdodef/>",
         "cobid,id_dev_orig,00,posind,n_tpdo,\r\n",
         {{"rpdodef_full.xls", "page is full"}},
         "rpdodef.xls",
         3,
         {"<rpdodef><row cobid=\"384\" id_dev_orig=\"2\" en_bypass=\"2\" posind=\"0\" "
          "n_tpdo=\"1\"/><row cobid=\"0x201\" id_dev_orig=\"3\" en_bypass=\"3\" posind=\"1\" "
          "n_tpdo=\"1\"/><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"1\" posind=\"2\" "
          "n_tpdo=\"3\"/></rpdodef>\r\n"}},
        {"emcydef",
         "<emcydef><row id_dev=\"7\" mask_eq_ec=\"\" mask_eq_er=\"1\" mask_eq_m1=\"2\" "
         "mask_eq_m2=\"3\" mask_eq_m3=\"4\" enmask_eq_ec=\"5\" enmask_eq_er=\"6\" "
         "enmask_eq_m1=\"7\" enmask_eq_m2=\"8\" enmask_eq_m3=\"9\" bypass_set=\"99\"/></emcydef>",
         "7,0,1,2,3,4,5,6,7,8,9,35,\r\n",
         {{"emcy_stop.xls", "record 3"}},
         "emcy_plain.xls",
         3,
         {"bypass_set=\"33\""}},
        {"emcyword",
         "<emcyword>" + word_row("0x2000", "1", "0") + "</emcyword>",
         "0x2000,1,0,4,,,,,,,7,7,7," + std::string(39, ',') + "\r\n",
         {{"emcyword_stop.xls", "record"},
          {"emcyword_none.xls", "no record names the Can0 or the Can1 page"},
          {"sdo_upper.xls", "no sheet named emcyword"}},
         "emcyword.xls",
         3,
         {"<emcyword><row index_addrm=\"0x2100\" subindex=\"2\" extdata=\"0\""}},
    };
    for (const Exchange& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = c.table;
        const fs::path document = project / (table + ".xml");
        write_empty_tables();
        test::write_file(document, c.document);
        const CliRun exported = run("export P " + table);
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.out, (project / (table + ".csv")).string() + "\n");
        EXPECT_EQ(test::read_file(project / (table + ".csv")).rfind(c.csv_begins, 0), 0u);

        const bool emcy = table == "emcydef";
        for (const Refusal& refusal : c.refused) {
            const fs::path workbook =
                emcy ? emcy_books / refusal.workbook : books / refusal.workbook;
            const CliRun r = run("import P " + table + " " + quoted(workbook));
            EXPECT_EQ(r.status, 1) << refusal.workbook;
            EXPECT_NE(r.err.find(refusal.says), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(table + ".xml left unchanged"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(test::read_file(document), c.document) << refusal.workbook;
        }

        const fs::path workbook = emcy ? emcy_books / c.workbook : books / c.workbook;
        const CliRun done = run("import P " + table + " " + quoted(workbook));
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(done.out, table + ": " + std::to_string(c.records) + " records imported from " +
                                workbook.string() + "\n");
        const std::string saved = test::read_file(document);
        for (const std::string& part : c.saved_holds) {
            EXPECT_NE(saved.find(part), std::string::npos) << saved;
        }
    }
}

// What only some tables do: the PDO table writes both pages whole, the EMCY
// table orders each list by ID, and a word naming neither page is named and
// left out.
TEST_F(CliTablesTest, WhatParticularTablesDoOnExportAndImport) {
    write_empty_tables();
    ASSERT_EQ(run("export P rpdodef").status, 0);
    const std::string csv = test::read_file(project / "rpdodef.csv");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 22);

    const CliRun emcy = run("import P emcydef " + quoted(emcy_books / "emcy_plain.xls"));
    ASSERT_EQ(emcy.status, 0) << emcy.err;
    const std::string saved = test::read_file(project / "emcydef.xml");
    const std::size_t two = saved.find("id_dev=\"2\"");
    const std::size_t four = saved.find("id_dev=\"4\"");
    const std::size_t nine = saved.find("id_dev=\"9\"");
    EXPECT_TRUE(two < four && four < nine) << saved;

    const fs::path words = books / "emcyword.xls";
    const CliRun word = run("import P emcyword " + quoted(words));
    ASSERT_EQ(word.status, 0) << word.err;
    EXPECT_NE(word.err.find("warning: " + words.string() +
                            ": record 3 (sheet row 4) skipped: extdata 5 names no page"),
              std::string::npos)
        << word.err;
    EXPECT_EQ(test::read_file(project / "emcyword.xml").find("0x2200"), std::string::npos);
}

// The messages the table's dialog shows for its own document.
const char* not_found_headline(const TableDescription& table) {
    return &table == &stored_pdo_table() ? StoredPdoEditor::sdopdo_not_found
                                         : document_messages::not_found;
}

const char* read_error_headline(const TableDescription& table) {
    return &table == &stored_pdo_table() ? StoredPdoEditor::sdopdo_read_error
                                         : document_messages::read_error;
}

std::string shown(Problem problem, const char* headline) {
    problem.headline = headline;
    return problem.text();
}

// A record with every field "1" but the direction field, which holds
// `direction`; `without` leaves that field's attribute out.
std::string row(const TableDescription& table, const char* direction,
                std::optional<std::size_t> without = std::nullopt) {
    std::string text = "<row";
    for (std::size_t f = 0; f < table.field_count(); ++f) {
        if (f == without) continue;
        text += " " + table.attributes[f] + "=\"" + (f == table.direction_field ? direction : "1") +
                "\"";
    }
    return text + "/>";
}

// A missing attribute, a direction that does not convert and a file that
// does not parse stop the export and the import, writing nothing; both name
// the document, record, field and reason as every reader of the project
// does, after the message the table's dialog shows. A missing document is
// an empty table, said as a warning where the dialog says it.
TEST_F(CliTablesTest, ABrokenDocumentIsNamedAsEveryReaderNamesItAndNothingIsWritten) {
    for (const TableDescription* t : table_catalogue()) {
        const TableDescription& table = *t;
        SCOPED_TRACE(table.base_name);
        const std::string name = table.document;
        const std::string base = table.base_name;
        const std::string open = "<" + base + ">";
        const std::string close = "</" + base + ">";
        const std::size_t lacking = table.direction_field == 0 ? 1 : 0;
        struct Case {
            const char* name;
            std::string content;
            std::optional<Problem> problem;  // nothing: as the project's reader says
        };
        const Case cases[] = {
            {"missing attribute", open + row(table, "1", lacking) + close,
             reading::missing_attribute(name, 1, table.attributes[lacking])},
            {"direction not a number", open + row(table, "1") + row(table, "x") + close,
             reading::not_a_number(name, 2, table.attributes[table.direction_field], "x")},
            {"unparsable", open + row(table, "1"), std::nullopt},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            write_empty_tables();
            test::write_file(project / name, c.content);
            std::optional<Problem> problem = c.problem;
            if (!problem) {
                problem = read_document(project / name, name, &table).problem;
                ASSERT_TRUE(problem && problem->place.line > 0);
            }
            const std::string says = "fenwarp-cli: " + shown(*problem, read_error_headline(table));
            for (const std::string& words :
                 {"export P " + base, "export P " + base + " --xlsx",
                  "import P " + base + " " + quoted(books / "sdo_both.xls")}) {
                const CliRun r = run(words);
                EXPECT_EQ(r.status, 1) << words;
                EXPECT_NE(r.err.find(says + "\n"), std::string::npos) << says << "\n" << r.err;
                EXPECT_EQ(r.out, "") << words;
            }
            EXPECT_FALSE(fs::exists(project / (base + ".csv")));
            EXPECT_FALSE(fs::exists(project / (base + ".xlsx")));
            EXPECT_EQ(test::read_file(project / name), c.content);
        }

        write_empty_tables();
        fs::remove(project / name);
        const CliRun missing = run("export P " + base);
        EXPECT_EQ(missing.status, 0) << missing.err;
        // sdo.xml alone is an empty table without a word.
        EXPECT_EQ(missing.err, &table == &sdo_table() ? ""
                                                      : "fenwarp-cli: warning: " +
                                                            shown(reading::missing_document(name),
                                                                  not_found_headline(table)) +
                                                            "\n");
    }
}

}  // namespace
}  // namespace fenwarp
