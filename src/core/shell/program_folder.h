#pragma once

#include <filesystem>

namespace fenwarp {

// The folder every part of the program reads "beside the program": the INI
// file, MASTER, PROJECTS, the flash writer and the help file.
//
// A program installed under a prefix (its executable in PREFIX/bin, its shared
// files in PREFIX/share/fenwarp) cannot write beside itself, so each user gets
// a program folder of their own in the home folder. A program anywhere else (a
// build folder, an unpacked archive) works beside its executable.
struct ProgramFolder {
    static constexpr const char* user_folder_name = "Fenwarp";

    std::filesystem::path dir;
    // PREFIX/share/fenwarp for an installed program, empty otherwise.
    std::filesystem::path shared_dir;

    bool per_user() const { return !shared_dir.empty(); }
};

// Decides where the program folder of a program started from EXE_DIR lies;
// HOME is the user's home folder. Touches nothing.
ProgramFolder locate_program_folder(const std::filesystem::path& exe_dir,
                                    const std::filesystem::path& home);

// Lays out a per-user program folder on first start: MASTER and PROJECTS, and
// the help file copied from the shared files when the folder lacks one (a help
// file of the user's own is kept). A folder beside the executable is left as
// it is. Failures are left for the step that uses the folder to report.
void prepare_program_folder(const ProgramFolder& folder);

// The user's home folder: HOME, else the account's entry, else the current
// folder.
std::filesystem::path user_home();

// Locates and prepares the program folder of the running program.
std::filesystem::path program_folder_for(const std::filesystem::path& exe_dir);

}  // namespace fenwarp
