/*
 * Holds the command line's table of commands and the sink its messages go to on stderr. commands()
 * builds, on its first call, one static list that pairs each command word with its usage line, its
 * help text and the run_ function that handles it. Each of these functions takes the command's
 * remaining arguments and a StderrMessages to report through, and returns the exit code.
 * StderrMessages::show is where such messages end up, one line each.
 */
#include "cli/commands.h"

#include <iostream>

#include "cli/command_list.h"
#include "cli/table_registry.h"

namespace fenwarp::cli {

// Each message becomes one line on stderr. Only MessageKind::Error gets the "error: " prefix, so
// any other kind prints as bare text after nothing.
void StderrMessages::show(const std::string& text, MessageKind kind) {
    std::cerr << (kind == MessageKind::Error ? "error: " : "") << text << "\n";
}

const std::vector<Command>& commands() {
    // A function-local static: the list is built once, thread-safely under C++11, on the first
    // call. The table names that table_names() splices into export's help are therefore fixed at
    // that moment. Each continuation line of a help text starts with six blanks. The eleven
    // entries keep the order written here. A new command needs an entry with a handler of the same
    // signature as the run_ functions, int(const Args&, StderrMessages&).
    static const std::vector<Command> list = {
        {"new", "new NAME",
         "Creates the project NAME under PROJECTS with its bin folder and six documents: the\n"
         "      communication settings at their start values and the five tables empty.",
         &run_new},
        {"export", "export PROJECT TABLE [--xlsx]",
         "Writes TABLE as TABLE.csv in the project folder, or with --xlsx as the workbook\n"
         "      TABLE.xlsx that import reads back. Tables: " +
             table_names() + ".",
         &run_export},
        {"import", "import PROJECT TABLE WORKBOOK",
         "Fills TABLE from the sheet of WORKBOOK (.xls, .xlsx or .ods) named after it (the\n"
         "      first row is a record unless it repeats the headings), then saves the document;\n"
         "      leaves it untouched when the import does not complete.",
         &run_import},
        {"compile", "compile PROJECT",
         "Compiles the six documents into bank1.bin to bank5.bin, bankg.c and their record\n"
         "      bankset.sha256 in PROJECT/bin and prints the table directory; fails on any\n"
         "      message. The check's findings are printed but do not stop it.",
         &run_compile},
        {"patch", "patch PROJECT [--port N] [--launch]",
         "Patches banks 1 and 2 into MASTER/Brax_Traslate.sx as PROJECT/New_Brax_Traslate.sx;\n"
         "      --launch then starts Torquill.exe on COM N (1 to 8, default 1). Fails, starting\n"
         "      nothing, when bin holds no whole set of one compile (bankset.sha256) or the\n"
         "      template holds no record of a bank's range.",
         &run_patch},
        {"check", "check PROJECT",
         "Checks the six documents for CANopen mistakes the compile would pack silently and\n"
         "      prints each finding, then the room the tables take in banks 1 and 2; fails\n"
         "      when a finding is an error (warnings alone pass).",
         &run_check},
        {"update", "update PROJECT [--port N] [--launch] [--force]",
         "check, then compile, then patch the banks just compiled when the compile ended\n"
         "      without a message and wrote every bank file; the project is held throughout.\n"
         "      Errors of the check stop it before the compile unless --force is given.",
         &run_update},
        {"xml-tree", "xml-tree FILE",
         "Prints the tree the XML tree editor shows for FILE, two blanks of indent a level;\n"
         "      an unparsable file fails with the line and column where the parser stopped.",
         &run_xml_tree},
        {"log", "log PROJECT [--digests]",
         "Lists PROJECT/update.log newest first: for each image made, the time (UTC), the\n"
         "      first 12 digits of the image's SHA-256, the banks, the port of the flash writer\n"
         "      and whether the six documents changed since (\"changed: sdo.xml\", \"unchanged\",\n"
         "      \"unknown\" for a line without their digests). --digests prints every SHA-256\n"
         "      of each line instead (image, template, documents, bank files), newest last.",
         &run_log},
        {"decode", "decode BIN_FOLDER|IMAGE [--xml DIR]",
         "Reads the banks back from a bin folder (bank1.bin ...) or a patched image and prints\n"
         "      the parameter block, the table directory and every table's records; --xml writes\n"
         "      them as the six documents and bin folder of a new project in DIR, which must be\n"
         "      missing (its parent there) or an empty folder.",
         &run_decode},
        {"diff", "diff A B",
         "Compares two configurations, each a PROJECT (compiled in memory), a bin folder or an\n"
         "      image: parameters and records added, removed and changed, field by field. An\n"
         "      existing file is an image, a folder holding bank1.bin a bin folder, anything\n"
         "      else a PROJECT. Exit 0 when they hold the same values, 1 when they differ.",
         &run_diff},
    };
    // A reference to the static is returned, so callers can keep it for the rest of the program's
    // run without a copy.
    return list;
}

}  // namespace fenwarp::cli
