#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace fenwarp::test {

// What one run of fenwarp-cli gave: its exit status and what it printed.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// A program folder holding a copy of fenwarp-cli, MASTER/ and the project
// PROJECTS/P with its bin folder, as a technician's installation has them.
class CliProgram {
  public:
    CliProgram() {
        std::filesystem::copy_file(FENWARP_CLI, dir / "fenwarp-cli");
        std::filesystem::create_directories(project / "bin");
        std::filesystem::create_directories(dir / "MASTER");
    }

    // Runs the program with `words`, its outputs caught in files of the
    // folder; `before` goes in front of the program on the shell's line.
    CliRun run_program(const std::string& words, const std::string& before = "") const {
        const std::string command = before + "'" + (dir / "fenwarp-cli").string() + "' " + words +
                                    " >'" + (dir / "out").string() + "' 2>'" +
                                    (dir / "err").string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir / "out"),
                read_file(dir / "err")};
    }

    TempDir dir;
    std::filesystem::path project = dir / "PROJECTS" / "P";
};

}  // namespace fenwarp::test
