// fenwarp-cli as a script runs it: exit status, what it prints, what it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "cli_program.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/sha256.h"
#include "fixtures/emcy_workbooks.h"
#include "fixtures/firmware_images.h"
#include "fixtures/workbook_fixtures.h"
#include "generated_project.h"
#include "test_support.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

// The general parameter document that write_documents puts in every project. The xml-tree test
// expects its nine elements printed back one per line, in this order, so a change here changes
// that expected text too.
const char* pargen_xml =
    "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity><ser>0</ser>"
    "<devid>0</devid></ParametriGenerali>";
// The single SDO record of the default project. Refused imports are checked against this exact
// string, and several tests make a changed copy by replacing its six-character "0x2000".
const char* sdo_xml =
    "<sdo><row conf=\"16\" IndexA=\"0x2000\" SubindexA=\"1\" devIDB=\"5\" IndexB=\"0x6000\" "
    "SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"speed\"/></sdo>";

using test::CliRun;

// A program folder holding a copy of fenwarp-cli, MASTER/ and PROJECTS/P.
class CliTest : public ::testing::Test, public test::CliProgram {
  protected:
    // Runs the program with the given words, from the folder `from` when given.
    CliRun run(const std::string& arguments, const fs::path& from = {}) {
        // The "cd ... && " prefix goes before the quoted program path, so the shell changes folder
        // first. The program is still found, since the path it runs is absolute.
        return run_program(arguments, from.empty() ? "" : "cd '" + from.string() + "' && ");
    }

    // All six documents the compile reads: pargen and sdo with content, the other four as empty
    // root elements. A project without them makes compile report each one as not found, as the
    // test below expects.
    void write_documents() {
        test::write_file(project / "pargen.xml", pargen_xml);
        test::write_file(project / "sdo.xml", sdo_xml);
        for (const char* name : {"rpdodef", "sdopdo", "emcydef", "emcyword"}) {
            test::write_file(project / (std::string(name) + ".xml"),
                             "<" + std::string(name) + "/>");
        }
    }

    // The stand-in flash writer: records the parameter text it was given.
    void install_flash_writer() {
        // The script writes its first argument to received.tmp and then renames it to received.
        // received_parameter waits for "received" to exist, so it never reads a half-written file.
        test::write_file(dir / "Torquill.exe",
                         "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/received.tmp\"\n"
                         "mv \"$(dirname \"$0\")/received.tmp\" \"$(dirname \"$0\")/received\"\n");
        // owner_all includes the execute bit; without it the program could not start the script at
        // all.
        fs::permissions(dir / "Torquill.exe", fs::perms::owner_all);
    }

    std::string received_parameter() {
        // The launched writer runs on its own after the program returns. This loop polls up to 100
        // times at 50 ms, about five seconds, and then reads whatever is there.
        for (int i = 0; i < 100 && !fs::exists(dir / "received"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return test::read_file(dir / "received");
    }
};

TEST_F(CliTest, HelpListsTheCommandsAndBadWordsFail) {
    CliRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    // Each command's line in the help starts with two spaces and the word PROJECT after the
    // command name.
    for (const char* command : {"export", "import", "compile", "patch", "update", "log"}) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " PROJECT"), std::string::npos)
            << command;
    }
    // Exit 2 marks wrong words: an unknown command, a missing project, an unknown table or a
    // refused option.
    EXPECT_EQ(run("flash P").status, 2);
    EXPECT_EQ(run("compile").status, 2);
    EXPECT_EQ(run("export P nosuchtable").status, 2);
    EXPECT_EQ(run("patch P --port 9").status, 2);
    // A well-formed project name that does not exist is exit 1, not 2, and stderr names it.
    CliRun missing = run("compile NoSuchProject");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("NoSuchProject"), std::string::npos);
}

TEST_F(CliTest, CompileWithoutDocumentsSaysWhichAreMissingAndWritesNothing) {
    CliRun r = run("compile P");
    EXPECT_EQ(r.status, 1);
    // With no documents at all, every one of the six readers reports its own missing file; the
    // compile does not stop at the first one.
    for (const char* message : {"File SDO xml not found", "File SDO PDO xml not found",
                                "File EMCY xml not found", "File EMCY Word xml not found",
                                "File reader PDO xml not found", "File Parametres xml not found"}) {
        EXPECT_NE(r.err.find(message), std::string::npos) << message;
    }
    // The failed compile leaves the bin folder empty.
    EXPECT_FALSE(fs::exists(project / "bin" / "bank1.bin"));
}

TEST_F(CliTest, CompilePrintsTheDirectoryAndTheFiles) {
    write_documents();
    CliRun r = run("compile '" + project.string() + "'");  // a folder path works as well as a name
    EXPECT_EQ(r.status, 0) << r.err;
    // The one record of sdo_xml fills the first group and none the second. The check test below
    // reports 9 bytes used in bank 1 for the same documents.
    EXPECT_NE(r.out.find("SDO (bank 1): start 0, counts 1 + 0, second group at 9"),
              std::string::npos)
        << r.out;
    // Bank files have a fixed size; bankg.c has an exact length, so any change to the generated C
    // text changes this number.
    EXPECT_EQ(fs::file_size(project / "bin" / "bank5.bin"), 16384u);
    EXPECT_EQ(fs::file_size(project / "bin" / "bankg.c"), 235593u);
}

TEST_F(CliTest, EveryTableExportsToAWorkbookThatImportsBackUnchanged) {
    const fs::path fixtures = fs::path(FENWARP_TEST_SOURCE_DIR) / "fixtures" / "workbooks";
    // The fixture project holds a filled document for every table, so each round trip below
    // carries real records.
    for (const auto& entry : fs::directory_iterator(fixtures / "project")) {
        fs::copy_file(entry.path(), project / entry.path().filename());
    }
    for (const char* table : {"sdo", "rpdodef", "sdopdo", "emcydef", "emcyword"}) {
        const fs::path document = project / (std::string(table) + ".xml");
        const fs::path workbook = project / (std::string(table) + ".xlsx");
        CliRun exported = run(std::string("export P ") + table + " --xlsx");
        EXPECT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.out, workbook.string() + "\n");
        const std::string before = test::read_file(document);
        // Emptying the document before the import proves that the import alone brings the records
        // back, byte for byte.
        test::write_file(document, "<" + std::string(table) + "/>");
        CliRun imported = run(std::string("import P ") + table + " '" + workbook.string() + "'");
        EXPECT_EQ(imported.status, 0) << imported.err;
        // A faithful round trip gives no warning: a skipped or changed record would show up on
        // stderr.
        EXPECT_EQ(imported.err, "") << table;
        EXPECT_EQ(test::read_file(document), before) << table;
    }
    // Only --xlsx is accepted, and no word may follow it; both mistakes are exit 2.
    EXPECT_EQ(run("export P sdo --xls").status, 2);
    EXPECT_EQ(run("export P sdo --xlsx more").status, 2);
}

TEST_F(CliTest, AWorkbookThatIsNoReadableContainerLeavesTheDocumentAlone) {
    write_documents();
    ASSERT_EQ(run("export P sdo --xlsx").status, 0);
    const std::string whole = test::read_file(project / "sdo.xlsx");
    // Cutting the last 100 bytes removes the end of the zip archive, where its central directory
    // lives. The container can then not be opened at all.
    test::write_file(project / "cut.xlsx", whole.substr(0, whole.size() - 100));
    CliRun cut = run("import P sdo '" + (project / "cut.xlsx").string() + "'");
    EXPECT_EQ(cut.status, 1);
    EXPECT_NE(cut.err.find("damaged or truncated zip container"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("sdo.xml left unchanged"), std::string::npos) << cut.err;
    EXPECT_EQ(test::read_file(project / "sdo.xml"), sdo_xml);
}

TEST_F(CliTest, AnImportThatTakesNoRecordFailsAndSkippedRecordsAreNamed) {
    write_documents();
    test::TestWorkbooks books;
    // Each of these workbooks yields no record: headings only, nothing, or a formula cell. Each
    // import fails with 1 and leaves sdo.xml as written.
    for (const char* file : {"sdo_headings.xls", "sdo_empty.xls", "sdo_formula.xls"}) {
        CliRun nothing = run("import P sdo '" + (books / file).string() + "'");
        EXPECT_EQ(nothing.status, 1) << file;
        EXPECT_NE(nothing.err.find("sdo.xml left unchanged"), std::string::npos) << nothing.err;
        EXPECT_EQ(test::read_file(project / "sdo.xml"), sdo_xml) << file;
    }
    // Run again only to read the message: the formula is named by its sheet row and column letter.
    CliRun formula = run("import P sdo '" + (books / "sdo_formula.xls").string() + "'");
    EXPECT_NE(formula.err.find("row 3, column B holds a formula"), std::string::npos)
        << formula.err;

    // This workbook mixes records with a blank and a heading row. Those two are skipped and named
    // with both their record number and sheet row, and the other two records are saved.
    CliRun done = run("import P sdo '" + (books / "sdo_exported.xls").string() + "'");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.out.find("2 records imported"), std::string::npos) << done.out;
    EXPECT_NE(done.err.find("record 2 (sheet row 3) skipped: blank record"), std::string::npos)
        << done.err;
    EXPECT_NE(done.err.find("record 4 (sheet row 5) skipped: heading record"), std::string::npos)
        << done.err;
    const std::string saved = test::read_file(project / "sdo.xml");
    // No heading text such as Index reaches the saved document as a value.
    EXPECT_EQ(saved.find("Index\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("IndexA=\"0x3000\""), std::string::npos) << saved;
}

TEST_F(CliTest, StoredPdoMapRoundTripsThroughCsvAndWorkbook) {
    write_documents();
    // Tab "Can0" lists the PDOs from CAN 1 to CAN 0 (en_bypass bit 1 clear).
    std::string rpdodef = "<rpdodef>";
    // Bit 1 is clear in 0, 1 and 0, which puts three PDOs on tab Can0; 2 and 3 put two on Can1.
    for (const char* en_bypass : {"0", "2", "1", "3", "0"}) {
        rpdodef += std::string("<row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"") + en_bypass +
                   "\" posind=\"0\" n_tpdo=\"0\"/>";
    }
    test::write_file(project / "rpdodef.xml", rpdodef + "</rpdodef>");
    // nrpdo 3 names PDO 3 of Can0. Values from 128 name Can1, as the later messages show (131 is
    // PDO 3 of Can1), so 130 is PDO 2 of Can1.
    const std::string map =
        "<sdopdo><row index=\"0x3000\" subindex=\"1\" nrpdo=\"3\" poscomp=\"37\"/>"
        "<row index=\"0x3001\" subindex=\"0\" nrpdo=\"130\" poscomp=\"0\"/></sdopdo>";
    test::write_file(project / "sdopdo.xml", map);

    CliRun exported = run("export P sdopdo");
    EXPECT_EQ(exported.status, 0) << exported.err;
    // The list CSV has no heading line, a comma after every field and CRLF line ends.
    EXPECT_EQ(test::read_file(project / "sdopdo.csv"), "0x3000,1,3,37,\r\n0x3001,0,130,0,\r\n");

    test::TestWorkbooks books;
    CliRun stopped = run("import P sdopdo '" + (books / "sdopdo_stop.xls").string() + "'");
    EXPECT_EQ(stopped.status, 1);
    // A workbook whose import stops leaves the map exactly as it was.
    EXPECT_EQ(test::read_file(project / "sdopdo.xml"), map);
    CliRun done = run("import P sdopdo '" + (books / "sdopdo_map.xls").string() + "'");
    EXPECT_EQ(done.status, 0) << done.err;
    // One record of the map workbook is skipped and named, yet the import still saves the rest.
    EXPECT_NE(done.err.find("record 2 (sheet row 3) skipped"), std::string::npos) << done.err;
    // Each saved row gains the cobid of the PDO its nrpdo names. Here that is always 0x181, since
    // every PDO of this rpdodef has that cobid. Index text such as 8194 or $2003 is kept as the
    // sheet holds it, and the file ends with CRLF.
    EXPECT_EQ(test::read_file(project / "sdopdo.xml"),
              "<sdopdo><row index=\"8194\" subindex=\"2\" nrpdo=\"1\" poscomp=\"\" "
              "cobid=\"0x181\"/><row index=\"0x2000\" subindex=\"1\" nrpdo=\"130\" "
              "poscomp=\"37\" cobid=\"0x181\"/><row index=\"$2003\" subindex=\"3\" "
              "nrpdo=\"129\" poscomp=\"18\" cobid=\"0x181\"/></sdopdo>\r\n");

    // An entry naming a PDO rpdodef.xml lacks is never dropped in silence.
    test::write_file(
        project / "sdopdo.xml",
        "<sdopdo><row index=\"1\" subindex=\"1\" nrpdo=\"9\" poscomp=\"0\"/></sdopdo>");
    // nrpdo 9 names PDO 9 of Can0, which has three PDOs, so the export exits 1 rather than leave
    // the entry out.
    CliRun partial = run("export P sdopdo");
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("could not be placed"), std::string::npos) << partial.err;
}

// A PDO inserted by an rpdodef import before the PDO of a stored entry: the
// import names the entry that moves, and the check reports it as an error
// until it is kept with its PDO; a hand edit of rpdodef.xml the same.
TEST_F(CliTest, AnRpdodefImportNamesTheStoredEntriesItMovesAndTheCheckReportsThem) {
    write_documents();
    // 0x202 gets en_bypass 1 (bit 1 clear, tab Can0) and every other cobid gets 3 (tab Can1). The
    // Can1 list is therefore the cobids as given, in order.
    auto pdos = [](std::vector<const char*> cobids) {
        std::string rpdodef = "<rpdodef>";
        cobids.push_back("0x202");
        for (const char* cobid : cobids) {
            rpdodef += std::string("<row cobid=\"") + cobid + "\" id_dev_orig=\"1\" en_bypass=\"" +
                       (std::string(cobid) == "0x202" ? "1" : "3") +
                       "\" posind=\"0\" n_tpdo=\"0\"/>";
        }
        return rpdodef + "</rpdodef>";
    };
    const std::string old_pdos = pdos({"0x180", "0x181", "0x381"});
    // Inserting 0x185 before 0x381 shifts Can1's third PDO. nrpdo 131 (PDO 3 of Can1) names 0x381
    // in the old table and 0x185 in the new one.
    const std::string new_pdos = pdos({"0x180", "0x181", "0x185", "0x381"});
    // Written before entries recorded their PDO: the import records it.
    const std::string map =
        "<sdopdo><row index=\"0x2500\" subindex=\"0\" nrpdo=\"131\" poscomp=\"18\"/></sdopdo>";
    test::write_file(project / "sdopdo.xml", map);
    // The workbook: the new table as the PDO dialog exports it.
    test::TempDir other;
    test::write_file(other / "rpdodef.xml", new_pdos);
    // The workbook comes from the PDO dialog's own export of the new table, made in another folder
    // so the project's rpdodef.xml is untouched.
    PdoEditor exporter;
    exporter.load(other / "rpdodef.xml");
    ASSERT_TRUE(exporter.export_xlsx(other.path()).done);

    test::write_file(project / "rpdodef.xml", old_pdos);
    // With the old table the project checks clean, so any later finding comes from the import.
    ASSERT_EQ(run("check P").status, 0);
    const CliRun imported = run("import P rpdodef '" + (other / "rpdodef.xlsx").string() + "'");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("fenwarp-cli: warning: 1 stored entry of sdopdo.xml would belong "
                                "to another PDO after this save:\n  tab Can1, 0x2500/0: PDO "
                                "0x381 -> 0x185\n"),
              std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("the command line answers \"Leave them\""), std::string::npos);
    // Left in place, the entry keeps nrpdo 131 and records the PDO it belonged to before the save,
    // 0x381.
    EXPECT_NE(test::read_file(project / "sdopdo.xml")
                  .find("index=\"0x2500\" subindex=\"0\" nrpdo=\"131\" poscomp=\"18\" "
                        "cobid=\"0x381\""),
              std::string::npos)
        << test::read_file(project / "sdopdo.xml");
    const std::string finding =
        "error  sdopdo.xml  Can1, PDO 3, Sdo0 (record 1)  cobid: recorded for PDO 0x381, but nrpdo "
        "131 "
        "names PDO 3 of tab Can1, 0x185";
    // The first pass checks after the import. The second writes the new table by hand and must
    // give the same finding, because the check compares the recorded cobid with the PDO nrpdo
    // names, whatever wrote rpdodef.xml.
    for (const bool by_hand : {false, true}) {
        if (by_hand) test::write_file(project / "rpdodef.xml", new_pdos);
        const CliRun checked = run("check P");
        EXPECT_EQ(checked.status, 1) << by_hand;
        EXPECT_NE(checked.out.find(finding), std::string::npos) << checked.out;
    }
}

// A map whose entries name PDOs rpdodef.xml no longer has: the import,
// which replaces the whole table, goes ahead and names the entries it
// dropped; the export refuses, naming each and why. sdo.xml feeds only the
// dialog's duplicate checks: without it both go ahead.
TEST_F(CliTest, AStoredPdoMapNamingMissingPdosIsReplacedByAnImportAndNamedByAnExport) {
    write_documents();
    // Without sdo.xml the map's duplicate checks have nothing to compare against, and both
    // commands must still go ahead.
    fs::remove(project / "sdo.xml");
    std::string rpdodef = "<rpdodef>";
    for (const char* en_bypass : {"0", "0", "0", "2", "2"}) {  // three "Can0", two "Can1"
        rpdodef += std::string("<row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"") + en_bypass +
                   "\" posind=\"0\" n_tpdo=\"0\"/>";
    }
    test::write_file(project / "rpdodef.xml", rpdodef + "</rpdodef>");
    // Record 1 names PDO 3 of Can0, which exists. Record 2 names PDO 4 of Can0 (there are three)
    // and record 3, with nrpdo 131, names PDO 3 of Can1 (there are two).
    const std::string stale =
        "<sdopdo><row index=\"0x3000\" subindex=\"1\" nrpdo=\"3\" poscomp=\"37\"/>"
        "<row index=\"0x3001\" subindex=\"0\" nrpdo=\"4\" poscomp=\"0\"/>"
        "<row index=\"0x3002\" subindex=\"2\" nrpdo=\"131\" poscomp=\"1\"/></sdopdo>";
    test::write_file(project / "sdopdo.xml", stale);
    const std::string record2 =
        "sdopdo.xml: record 2 (index 0x3001, subindex 0, nrpdo 4, poscomp 0) ";
    const std::string why2 =
        ": its PDO is missing from rpdodef.xml (PDO 4 of tab Can0, which has 3)\n";
    const std::string record3 =
        "sdopdo.xml: record 3 (index 0x3002, subindex 2, nrpdo 131, poscomp 1) ";
    const std::string why3 =
        ": its PDO is missing from rpdodef.xml (PDO 3 of tab Can1, which has 2)\n";

    // The export names each entry it cannot place with its fields and the reason. It leaves out
    // record 1, which is placeable, and writes no CSV.
    CliRun refused = run("export P sdopdo");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(record2 + "could not be placed" + why2), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(record3 + "could not be placed" + why3), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("record 1 "), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(project / "sdopdo.csv"));

    test::TestWorkbooks books;
    // An import that fails says nothing of dropped entries, since the old document stays as it
    // was.
    CliRun failed = run("import P sdopdo '" + (books / "sdopdo_zero.xls").string() + "'");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.find("dropped"), std::string::npos) << failed.err;
    EXPECT_EQ(test::read_file(project / "sdopdo.xml"), stale);

    // A completed import replaces the whole map, so the stale entries 2 and 3 are reported as
    // dropped, only as warnings.
    CliRun imported = run("import P sdopdo '" + (books / "sdopdo_map.xls").string() + "'");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("sdopdo: 3 records imported"), std::string::npos) << imported.out;
    EXPECT_NE(imported.err.find("warning: " + record2 + "of the old document dropped" + why2),
              std::string::npos)
        << imported.err;
    EXPECT_NE(imported.err.find("warning: " + record3 + "of the old document dropped" + why3),
              std::string::npos)
        << imported.err;
    EXPECT_EQ(imported.err.find("error"), std::string::npos) << imported.err;
    EXPECT_NE(test::read_file(project / "sdopdo.xml").find("index=\"$2003\""), std::string::npos);

    // The only remaining word is the warning about the missing sdo.xml, and the export succeeds.
    CliRun exported = run("export P sdopdo");
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err.find("error"), std::string::npos) << exported.err;
    EXPECT_EQ(exported.err,
              "fenwarp-cli: warning: File SDO XML not found: sdo.xml: no such file\n");
    // The CSV lists entries by nrpdo 1, 129, 130, while the saved document holds them as 1, 130,
    // 129.
    EXPECT_EQ(test::read_file(project / "sdopdo.csv"),
              "8194,2,1,,\r\n$2003,3,129,18,\r\n0x2000,1,130,37,\r\n");
}

// A list table's CSV has no heading line; LibreOffice opens it with the first
// record in the sheet's first row, and saves it as .xls: the import takes that
// row as the first record.
TEST_F(CliTest, AListTablesCsvTakenThroughLibreOfficeImportsWhole) {
    const fs::path fixtures = fs::path(FENWARP_TEST_SOURCE_DIR) / "fixtures" / "workbooks";
    // csv_project holds documents whose exports match the CSVs kept beside the converted
    // workbooks.
    for (const auto& entry : fs::directory_iterator(fixtures / "csv_project")) {
        fs::copy_file(entry.path(), project / entry.path().filename());
    }
    // Each table with the number of records its converted workbook must yield.
    const std::pair<const char*, const char*> tables[] = {
        {"sdopdo", "5"}, {"emcydef", "5"}, {"emcyword", "3"}};
    for (const auto& [table, records] : tables) {
        SCOPED_TRACE(table);
        const fs::path document = project / (std::string(table) + ".xml");
        const std::string before = test::read_file(document);
        ASSERT_EQ(run(std::string("export P ") + table).status, 0);
        const fs::path made = fixtures / "libreoffice" / "csv";
        // The export must equal the CSV the workbook was made from, so the workbook below holds
        // exactly this project's records.
        ASSERT_EQ(test::read_file(project / (std::string(table) + ".csv")),
                  test::read_file(made / (std::string(table) + ".csv")));
        test::write_file(document, "<" + std::string(table) + "/>");
        const fs::path workbook = made / (std::string(table) + ".xls");
        // The document is emptied first, so an import that lost the first sheet row as a heading
        // would show up as one record missing here.
        CliRun imported = run(std::string("import P ") + table + " '" + workbook.string() + "'");
        EXPECT_EQ(imported.status, 0) << imported.err;
        EXPECT_EQ(imported.out, std::string(table) + ": " + records + " records imported from " +
                                    workbook.string() + "\n");
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(test::read_file(document), before);
    }
}

TEST_F(CliTest, UpdateCompilesPatchesAndLaunchesOnTheChosenPort) {
    write_documents();
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    install_flash_writer();
    CliRun r = run("update P --port 3 --launch");
    EXPECT_EQ(r.status, 0) << r.err;
    const fs::path image = project / "New_Brax_Traslate.sx";
    EXPECT_TRUE(fs::exists(image));
    // The patch leaves no intermediate Bin.sx behind in the bin folder.
    EXPECT_FALSE(fs::exists(project / "bin" / "Bin.sx"));
    // The literal is split after \xC2\xB6, the UTF-8 bytes of the pilcrow, because a hex escape
    // would otherwise swallow the following digit 2.
    EXPECT_EQ(received_parameter(), "\"" + image.string() +
                                        "\"\xC2\xB6"
                                        "2");
}

TEST_F(CliTest, PatchWithoutBinFolderStopsBeforeTheLaunch) {
    // Removing the whole bin folder must stop the patch before any image is made or the writer is
    // launched.
    fs::remove_all(project / "bin");
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    install_flash_writer();
    CliRun r = run("patch P --launch");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Directory Bin Not Found,Abort Procedure"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(project / "New_Brax_Traslate.sx"));
    EXPECT_EQ(r.out.find("Started"), std::string::npos);
}

// A template without bank 2's range gives an image without bank 2: for a
// script that is not a complete patch, so no launch and exit 1; the update is
// still recorded, without a port.
TEST_F(CliTest, ABankRangeMissingFromTheTemplateIsNotACompletePatch) {
    write_documents();
    // The template holds one S2 data record and an S9 end record, so ranges outside that record
    // are absent from the image.
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx",
                     test::srec_line('2', 0x388000, test::filled(32, 1)) + "S9030000FC\r\n");
    install_flash_writer();
    // Update, patch with launch and plain patch each fail with 1, name Bank 2 and start nothing.
    for (const char* command : {"update P --launch", "patch P --launch", "patch P"}) {
        CliRun r = run(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("Bank 2"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Started"), std::string::npos) << command;
    }
    const std::string log = test::read_file(project / "update.log");
    // Each of the three failed commands still adds one line to update.log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
    // No line records a port, even for the two commands that asked to launch.
    EXPECT_EQ(log.find("\"port\":\"COM"), std::string::npos) << log;
}

// The update.log line is written before the flash writer starts: a log that
// cannot be written stops the launch, says why and exits 1, so that a
// script retrying on exit 1 never flashes twice.
TEST_F(CliTest, AnUpdateThatCannotBeRecordedIsNotLaunched) {
    write_documents();
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    install_flash_writer();
    // A folder named update.log cannot be opened as a file, so recording the update fails.
    fs::create_directory(project / "update.log");
    for (const char* command : {"update P --launch", "patch P --launch"}) {
        CliRun r = run(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("Cannot write file " + (project / "update.log").string()),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("Torquill.exe was not started"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Started"), std::string::npos) << command;
    }
    // Any writer that had started would write "received" on its own later. Waiting 300 ms before
    // checking shows that none was started.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(dir / "received"));
}

// A bin folder holding bank files of two compiles (bank 1 of a changed copy
// of the project copied in, as a compile killed part way leaves it) is no
// set: the patch refuses it, saying to run Update Device again, and the
// flash writer is not started.
TEST_F(CliTest, AMixedSetOfBankFilesIsRefusedAndNotLaunched) {
    write_documents();
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    install_flash_writer();
    ASSERT_EQ(run("compile P").status, 0);
    const fs::path copy = dir / "PROJECTS" / "Copy";
    // The copy has its own bin folder. Compiling it after changing one SDO index gives a bank 1
    // that belongs to a different compile.
    fs::copy(project, copy, fs::copy_options::recursive);
    std::string changed = sdo_xml;
    changed.replace(changed.find("0x2000"), 6, "0x2345");
    test::write_file(copy / "sdo.xml", changed);
    ASSERT_EQ(run("compile Copy").status, 0);
    // Making sure the two bank 1 files differ, so the set copied in below is truly mixed.
    ASSERT_NE(test::read_file(copy / "bin" / "bank1.bin"),
              test::read_file(project / "bin" / "bank1.bin"));
    fs::copy_file(copy / "bin" / "bank1.bin", project / "bin" / "bank1.bin",
                  fs::copy_options::overwrite_existing);
    CliRun r = run("patch P --launch");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("run Update Device again"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(project / "New_Brax_Traslate.sx"));
    // Update Device compiles afresh and patches what it compiled.
    r = run("update P --launch");
    EXPECT_EQ(r.status, 0) << r.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(fs::exists(dir / "received"));
}

// log lists one row per image made, newest first, each saying whether the
// documents changed since (unknown for a line that records none); a failed
// patch adds none. --digests prints every digest, newest last.
TEST_F(CliTest, LogListsTheUpdatesNewestFirst) {
    // Before any update there is no update.log, and log fails with 1.
    EXPECT_EQ(run("log P").status, 1);
    write_documents();
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    install_flash_writer();
    // An update without launch records a line with no port.
    ASSERT_EQ(run("update P").status, 0);
    ASSERT_EQ(run("patch P --port 3 --launch").status, 0);
    // Without bank1.bin this patch fails, and it must add no line to the log.
    fs::remove(project / "bin" / "bank1.bin");
    ASSERT_EQ(run("patch P").status, 1);
    // Splits on each newline; text after the last newline is not returned.
    auto lines_of = [](const std::string& out) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(out.substr(at, end - at));
        return lines;
    };
    CliRun r = run("log P");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0],
              "Time (UTC)            Image         Banks  Port              Documents since");
    const std::string image_digest = sha256_hex(test::read_file(project / "New_Brax_Traslate.sx"));
    // substr(22) skips the 20-character time and two spaces. The image column then shows the first
    // 12 hex digits of the image's SHA-256, followed by the banks and port.
    EXPECT_EQ(lines[1].substr(22),
              image_digest.substr(0, 12) + "  1,2    COM3              unchanged");
    // 36 is the 22 characters of time plus 12 of digest plus two spaces, so the comparison starts
    // at the banks column.
    EXPECT_EQ(lines[2].substr(36), "1,2    -                 unchanged");
    // The fixed-width UTC times compare as text in time order. LE allows both runs to fall in the
    // same second.
    EXPECT_LE(lines[2].substr(0, 20), lines[1].substr(0, 20));  // the older below

    std::string edited = sdo_xml;
    edited.replace(edited.find("0x2000"), 6, "0x2001");
    // After editing sdo.xml, both earlier lines must report that document as changed.
    test::write_file(project / "sdo.xml", edited);
    // A line holding only a time records no image, banks, port or documents. As the newest line it
    // is listed first, with dashes and "unknown".
    std::ofstream(project / "update.log", std::ios::app) << "{\"time\":\"2026-12-14T08:00:00Z\"}\n";
    lines = lines_of(run("log P").out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "2026-12-14T08:00:00Z  -             -      -                 unknown");
    EXPECT_NE(lines[2].find("COM3              changed: sdo.xml"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("changed: sdo.xml"), std::string::npos) << lines[3];

    // With --digests the heading names the documents and the rows carry their digests; the row
    // order is as the test at the top of this file's log checks expects.
    r = run("log P --digests");
    EXPECT_EQ(r.status, 0) << r.err;
    lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind("Time (UTC)", 0), 0u);
    EXPECT_NE(lines[0].find("sdo.xml"), std::string::npos);
    EXPECT_NE(lines[2].find("COM3"), std::string::npos);
    EXPECT_NE(lines[2].find(image_digest.substr(0, 12)), std::string::npos);
    // The misspelt --digest is wrong words, exit 2.
    EXPECT_EQ(run("log P --digest").status, 2);
}

TEST_F(CliTest, UpdateDoesNotPatchAfterACompileMessage) {
    write_documents();
    // IndexA holds "7x", which the check names and the compile cannot convert.
    test::write_file(project / "sdo.xml",
                     "<sdo><row conf=\"16\" IndexA=\"7x\" SubindexA=\"1\" devIDB=\"5\" "
                     "IndexB=\"0x6000\" SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"\"/></sdo>");
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    // The check names the value first and stops before the compile...
    CliRun r = run("update P");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(
                  "sdo.xml  SDO from CAN 0 request to CAN 1, N\u00b0 0 (record 1)  IndexA: \"7x\""),
              std::string::npos)
        << r.err;
    // The check stopped the update before the compile, so no bank file exists.
    EXPECT_FALSE(fs::exists(project / "bin" / "bank1.bin"));
    // ...and past it, the compile's own message still keeps the image from being made.
    r = run("update P --force");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error in conversion string"), std::string::npos);
    EXPECT_FALSE(fs::exists(project / "New_Brax_Traslate.sx"));
}

TEST_F(CliTest, CheckPrintsFindingsAndFailsOnlyOnErrors) {
    write_documents();
    CliRun r = run("check P");
    EXPECT_EQ(r.status, 0) << r.err;
    // Bank 1 and bank 2 report different capacities, 16384 and 16284 bytes.
    EXPECT_NE(r.out.find("Bank 1: 9 of 16384 bytes used"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bank 2: 0 of 16284 bytes used"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0 error(s), 0 warning(s)"), std::string::npos);

    // A virtual object in the communication profile area is a warning only.
    test::write_file(project / "sdo.xml",
                     "<sdo><row conf=\"1\" IndexA=\"0x1018\" SubindexA=\"1\" devIDB=\"5\" "
                     "IndexB=\"0x6000\" SubindexB=\"2\" nbyteB=\"9\" mnemonico=\"\"/>"
                     "<row conf=\"1\" IndexA=\"0x1018\" SubindexA=\"2\" devIDB=\"5\" "
                     "IndexB=\"0x6000\" SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"\"/></sdo>");
    // nbyteB 9 in record 1 is an error, and IndexA 0x1018 in record 2 is a warning. One error is
    // enough for exit 1.
    r = run("check P");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find(
            "error  sdo.xml  SDO from CAN 1 request to CAN 0, N\u00b0 0 (record 1)  nbyteB: "),
        std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find(
            "warning  sdo.xml  SDO from CAN 1 request to CAN 0, N\u00b0 1 (record 2)  IndexA: "),
        std::string::npos);
    // The totals count a second warning whose text is not checked here.
    EXPECT_NE(r.out.find("1 error(s), 2 warning(s)"), std::string::npos);

    // A poscomp nibble above 8 names no PDO byte.
    test::write_file(project / "sdo.xml", sdo_xml);
    // en_bypass 1 has bit 1 clear: one PDO on tab Can0, which nrpdo 1 names.
    test::write_file(project / "rpdodef.xml",
                     "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"1\" "
                     "posind=\"0\" n_tpdo=\"1\"/></rpdodef>");
    // poscomp 159 is 0x9F, nibbles 9 and 15, both above 8, so the check reports it as an error.
    test::write_file(project / "sdopdo.xml",
                     "<sdopdo><row index=\"0x2200\" subindex=\"1\" nrpdo=\"1\" "
                     "poscomp=\"159\"/></sdopdo>");
    r = run("check P");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("error  sdopdo.xml  Can0, PDO 1, Sdo0 (record 1)  poscomp: \"159\" takes"),
              std::string::npos)
        << r.out;

    // No project, two projects and an empty name are wrong words (2); a well-formed absent project
    // is 1.
    EXPECT_EQ(run("check").status, 2);
    EXPECT_EQ(run("check P Q").status, 2);
    EXPECT_EQ(run("check ''").status, 2);
    EXPECT_EQ(run("check Missing").status, 1);
}

TEST_F(CliTest, UpdateStopsAtTheCheckErrorsUnlessForcedAndPassesWarnings) {
    write_documents();
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    // A single PDO whose cobid the check reports as an error.
    test::write_file(project / "rpdodef.xml",
                     "<rpdodef><row cobid=\"0x581\" id_dev_orig=\"1\" en_bypass=\"3\" "
                     "posind=\"0\" n_tpdo=\"1\"/></rpdodef>");
    CliRun r = run("update P");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("rpdodef.xml  PDO From Can0 to Can1, N\u00b0 0 (record 1)  cobid"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(project / "New_Brax_Traslate.sx"));
    // --force passes the check error and the image is made.
    r = run("update P --force");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(project / "New_Brax_Traslate.sx"));
    // patch does not take --force: exit 2.
    EXPECT_EQ(run("patch P --force").status, 2);
}

// Every file below a folder with its content, the run's own output left out.
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> files;
    // The recursive walk records every file's content and marks each folder, so a created empty
    // folder also counts as a change.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        // run writes out and err into the program folder on every call, so they are left out of
        // the snapshot.
        if (name == "out" || name == "err") continue;
        files[name] = entry.is_regular_file() ? test::read_file(entry.path()) : "<folder>";
    }
    return files;
}

TEST_F(CliTest, ProjectIsANameUnderProjectsOrAnExplicitPathToAProjectFolder) {
    write_documents();
    // A work folder outside the program folder, holding a project folder
    // "Example" and documents of its own; PROJECTS/Example is another project.
    test::TempDir work;
    fs::create_directories(work / "Example" / "bin");
    test::write_file(work / "Example" / "sdo.xml", sdo_xml);
    test::write_file(work / "sdo.xml", sdo_xml);
    fs::create_directories(work / "plain");
    fs::create_directories(dir / "PROJECTS" / "Example" / "bin");
    test::write_file(dir / "PROJECTS" / "Example" / "sdo.xml", sdo_xml);
    // Status 2 for names that are empty, only dots, the root, that climb out of their folder, or
    // that hold a backslash. Status 1 for well-formed names or paths that lead to no project.
    const struct {
        const char* project;
        int status;
    } refused[] = {{"''", 2},       {".", 2},       {"..", 2},
                   {"/", 2},        {"/..", 2},     {"Example/../../x", 2},
                   {"P/..", 2},     {"'P\\x'", 2},  {"NoSuch", 1},
                   {"./NoSuch", 1}, {"./plain", 1}, {"../../../../../../../../../..", 2}};
    // Snapshots of both folders before the refused commands, compared after them to show that
    // nothing was written anywhere.
    const auto program_before = tree_of(dir.path());
    const auto work_before = tree_of(work.path());
    for (const auto& c : refused) {
        for (const std::string& command :
             {std::string("export ") + c.project + " sdo", std::string("compile ") + c.project,
              std::string("update ") + c.project}) {
            // Each refusal is tried from the work folder with export, compile and update, and each
            // must say why on stderr.
            CliRun r = run(command, work.path());
            EXPECT_EQ(r.status, c.status) << command << ": " << r.err;
            EXPECT_FALSE(r.err.empty()) << command;
        }
    }
    EXPECT_EQ(tree_of(dir.path()), program_before);
    EXPECT_EQ(tree_of(work.path()), work_before);

    // A bare name is the project under PROJECTS, whatever the current folder holds.
    CliRun named = run("export Example sdo", work.path());
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(fs::exists(dir / "PROJECTS" / "Example" / "sdo.csv"));
    EXPECT_EQ(tree_of(work.path()), work_before);
    // An explicit path is that folder.
    CliRun path = run("export ./Example sdo", work.path());
    EXPECT_EQ(path.status, 0) << path.err;
    EXPECT_TRUE(fs::exists(work / "Example" / "sdo.csv"));
    CliRun absolute = run("export '" + project.string() + "' sdo", work.path());
    EXPECT_EQ(absolute.status, 0) << absolute.err;
    EXPECT_TRUE(fs::exists(project / "sdo.csv"));

    CliRun help = run("--help");
    EXPECT_NE(help.out.find("./, ../ or /"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("2 wrong words"), std::string::npos) << help.out;
}

TEST_F(CliTest, XmlTreePrintsEveryDemoDocumentAndFailsWhereTheParserStopped) {
    const fs::path demo =
        fs::path(FENWARP_TEST_SOURCE_DIR) / ".." / "demo" / "PROJECTS" / "Example";
    // Every demo document must parse and print, starting with its file name and an indented first
    // element.
    for (const char* name :
         {"pargen.xml", "sdo.xml", "rpdodef.xml", "sdopdo.xml", "emcydef.xml", "emcyword.xml"}) {
        CliRun r = run("xml-tree '" + (demo / name).string() + "'");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out.rfind("File: " + std::string(name) + "\n  ", 0), 0u) << r.out;
    }
    // The trailing newline checks that text after the root element does not upset the parser.
    test::write_file(dir / "p.xml", std::string(pargen_xml) + "\n");
    CliRun tree = run("xml-tree '" + (dir / "p.xml").string() + "'");
    EXPECT_EQ(tree.status, 0);
    // Each nesting level indents two more spaces, and a leaf element prints as "name = value".
    EXPECT_EQ(tree.out,
              "File: p.xml\n  ParametriGenerali\n    idA = 1\n    BoudA = 10\n    idB = 1\n"
              "    BoudB = 250\n    timeoutsdo = 1000\n    baudmodbus = 0\n    parity = 0\n"
              "    ser = 0\n    devid = 0\n");

    test::write_file(dir / "bad.xml", "<a><b></a>");
    CliRun bad = run("xml-tree '" + (dir / "bad.xml").string() + "'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    // The message gives the path and the parser's line and column, and the run prints nothing on
    // stdout.
    EXPECT_EQ(bad.err, "error: " + (dir / "bad.xml").string() +
                           ", line 1, column 10: End tag name \"a\" does not match start tag "
                           "name \"b\"\n");
    CliRun none = run("xml-tree '" + (dir / "none.xml").string() + "'");
    EXPECT_EQ(none.status, 1);
    // A missing file is exit 1 with "no such file", not a parse error.
    EXPECT_EQ(none.err, "error: " + (dir / "none.xml").string() + ": no such file\n");
    EXPECT_EQ(run("xml-tree").status, 2);
}

TEST_F(CliTest, NewCreatesASeededProjectOrRefusesTheName) {
    CliRun made = run("new Plant1");
    EXPECT_EQ(made.status, 0) << made.err;
    const fs::path plant = dir / "PROJECTS" / "Plant1";
    EXPECT_TRUE(fs::is_directory(plant / "bin"));
    EXPECT_NE(test::read_file(plant / "pargen.xml").find("<idA>1</idA><BoudA>10</BoudA>"),
              std::string::npos);
    // Each table starts as an empty root element ending in CRLF.
    for (const char* table : {"sdo", "emcydef", "emcyword", "rpdodef", "sdopdo"})
        EXPECT_EQ(test::read_file(plant / (std::string(table) + ".xml")),
                  "<" + std::string(table) + "/>\r\n");
    // The freshly made project compiles as it stands.
    EXPECT_EQ(run("compile Plant1").status, 0);

    CliRun again = run("new Plant1");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("Name project not valid because directory already exists"),
              std::string::npos);
    // Names with separators, dots or nothing are refused with 1, where other commands give 2 for
    // "''", "." and "..".
    for (const char* name : {"'../x'", "a/b", "'a\\b'", ".", "..", "''"}) {
        CliRun refused = run(std::string("new ") + name);
        EXPECT_EQ(refused.status, 1) << name;
        EXPECT_NE(refused.err.find("Name project not valid"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_FALSE(fs::exists(dir / "PROJECTS" / "a"));
}

// The bank files, the patched image and the decoded documents of a project
// all hold the project: decode, compile and diff agree byte for byte.
TEST_F(CliTest, DecodeAndDiffReadBanksBackAsTheProject) {
    // The first count, 50, is the number of SDO records that decode lists below.
    test::write_generated_project(project, {50, 30, 20, 10, 40, true});
    test::write_file(dir / "MASTER" / "Brax_Traslate.sx", test::small_template());
    // Values in every text form and width the compile takes, so the check
    // objects: --force goes past it.
    CliRun updated = run("update P --force");
    ASSERT_EQ(updated.status, 0) << updated.err;
    const std::string bin = "'" + (project / "bin").string() + "'";
    const std::string image = "'" + (project / "New_Brax_Traslate.sx").string() + "'";

    CliRun listed = run("decode " + image);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("  BoudA 125\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("sdo.xml: 50 records\n  first group:\n  1: conf="),
              std::string::npos);

    const fs::path copy = dir / "PROJECTS" / "Q";
    // Decoding the bin folder into a new project and compiling it must reproduce all five bank
    // files byte for byte.
    CliRun decoded = run("decode " + bin + " --xml '" + copy.string() + "'");
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    ASSERT_EQ(run("compile Q").status, 0);
    for (int k = 1; k <= 5; ++k) {
        const std::string name = "bin/bank" + std::to_string(k) + ".bin";
        EXPECT_TRUE(test::read_file(project / name) == test::read_file(copy / name)) << name;
    }
    // diff takes an image, a bin folder or a project name on either side, and all three agree with
    // P.
    for (const std::string& b : {image, bin, std::string("Q")}) {
        CliRun same = run("diff P " + b);
        EXPECT_EQ(same.status, 0) << b << same.out << same.err;
        EXPECT_EQ(same.out, "No difference: the same parameter block and the same records.\n");
    }

    // One cell of the decoded copy: one changed field.
    std::string sdo = test::read_file(copy / "sdo.xml");
    // 8 is the length of nbyteB=", so at points to the first character of the value.
    const std::size_t at = sdo.find("nbyteB=\"") + 8;
    const std::string old_value = sdo.substr(at, sdo.find('"', at) - at);
    // The new value differs from the old one either way, so exactly one field changes.
    const std::string new_value = old_value == "7" ? "8" : "7";
    sdo.replace(at, old_value.size(), new_value);
    test::write_file(copy / "sdo.xml", sdo);
    CliRun changed = run("diff " + image + " Q");
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.out, "sdo.xml:\n  record 1 changed: nbyteB " + old_value + " -> " +
                               new_value +
                               "\n0 parameter(s) changed; records: 0 added, 0 removed, 1 "
                               "changed (1 field(s))\n");
}

TEST_F(CliTest, DecodeRefusesBadWordsIncompleteBanksAndExistingDocuments) {
    write_documents();
    ASSERT_EQ(run("compile P").status, 0);
    const std::string bin = "'" + (project / "bin").string() + "'";
    for (const char* words :
         {"decode", "decode a b", "decode a --xml", "decode --xml d", "diff P", "diff P P P"}) {
        EXPECT_EQ(run(words).status, 2) << words;
    }
    const std::string before = test::read_file(project / "sdo.xml");
    // Decoding into a folder that already holds a project is refused, and its documents are left
    // as they were.
    CliRun existing = run("decode " + bin + " --xml '" + project.string() + "'");
    EXPECT_EQ(existing.status, 1);
    EXPECT_NE(existing.err.find("already exists"), std::string::npos) << existing.err;
    EXPECT_EQ(test::read_file(project / "sdo.xml"), before);
    // A folder that holds anything is no place for a decode: nothing is written.
    const fs::path blocked = dir / "PROJECTS" / "R";
    fs::create_directories(blocked);
    // A file named bin makes the folder non-empty, so the decode writes nothing there.
    test::write_file(blocked / "bin", "not a folder");
    CliRun no_bin = run("decode " + bin + " --xml '" + blocked.string() + "'");
    EXPECT_EQ(no_bin.status, 1);
    EXPECT_NE(no_bin.err.find("is not an empty folder"), std::string::npos) << no_bin.err;
    EXPECT_FALSE(fs::exists(blocked / "sdo.xml"));

    // A bank file shorter than a full bank makes both decode and diff refuse it.
    test::write_file(project / "bin" / "bank2.bin", std::string(16000, '\0'));
    CliRun shortened = run("decode " + bin);
    EXPECT_EQ(shortened.status, 1);
    EXPECT_NE(shortened.err.find("bank2.bin: only 16000 bytes"), std::string::npos);
    EXPECT_EQ(run("diff P " + bin).status, 1);
    // A missing image file is exit 1.
    EXPECT_EQ(run("decode '" + (dir / "none.sx").string() + "'").status, 1);
}

}  // namespace
}  // namespace fenwarp
