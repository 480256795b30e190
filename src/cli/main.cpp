// fenwarp-cli: the gateway configuration tool for batch and automated use.
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/project_arg.h"

namespace {

void print_help() {
    std::cout << "Usage: fenwarp-cli COMMAND ARGS...\n\n"
                 "PROJECT is the name of a project under the PROJECTS folder of the program\n"
                 "folder and nothing else, or a path beginning with ./, ../ or / to a project\n"
                 "folder (one holding a project document or a bin folder). Nothing is written\n"
                 "outside the project folder and the program folder.\n\n"
                 "The program folder (PROJECTS, MASTER with the template image, Fenwarp_Brax.ini,\n"
                 "the flash writer Torquill.exe) is the folder of this program, or ~/Fenwarp\n"
                 "when the program is installed under a prefix (PREFIX/bin), laid out there on\n"
                 "first use.\n\nCommands:\n";
    for (const auto& command : fenwarp::cli::commands()) {
        std::cout << "  " << command.usage << "\n      " << command.summary << "\n";
    }
    std::cout << "  --help\n      Shows this text.\n\n"
                 "Exit status: 0 done; 1 not done, the reason on stderr (a PROJECT naming no\n"
                 "project folder among them); 2 wrong words (an empty PROJECT, a name holding\n"
                 "a / or \\, \".\" or \"..\", a path to the file system's root).\n";
}

}  // namespace

int main(int argc, char** argv) {
    // With no command the help text still goes out, but with status 2 because no words are wrong
    // words: "fenwarp-cli" alone exits 2, while "fenwarp-cli -h" exits 0.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        print_help();
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    fenwarp::cli::Args args(argv + 2, argv + argc);
    // Commands are found by exact name in list order, so only the first entry with a given name
    // can ever run.
    for (const auto& command : fenwarp::cli::commands()) {
        if (name != command.name) continue;
        fenwarp::cli::StderrMessages messages;
        try {
            // UsageError derives from std::runtime_error, so its handler must come before the
            // std::exception one; in the other order, wrong words would exit with 1 instead of 2.
            return command.run(args, messages);
        } catch (const fenwarp::cli::UsageError& e) {
            std::cerr << "fenwarp-cli: " << e.what() << " (see --help)\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "fenwarp-cli: " << e.what() << "\n";
            return 1;
        }
    }
    // A word that matches no command counts as wrong words and exits 2, the same status as a
    // UsageError.
    std::cerr << "fenwarp-cli: unknown command '" << name << "' (see --help)\n";
    return 2;
}
