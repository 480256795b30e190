#include "core/shell/program_folder.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "core/file_system.h"
#include "core/shell/help/help_viewer.h"

namespace fenwarp {

ProgramFolder locate_program_folder(const std::filesystem::path& exe_dir,
                                    const std::filesystem::path& home) {
    // The share folder must hold the help file: a folder that merely happens
    // to be called "bin" is still a folder of its own.
    const std::filesystem::path shared = exe_dir.parent_path() / "share" / "fenwarp";
    if (exe_dir.filename() == "bin" && is_file(shared / HelpViewer::help_file_name())) {
        return {home / ProgramFolder::user_folder_name, shared};
    }
    return {exe_dir, {}};
}

void prepare_program_folder(const ProgramFolder& folder) {
    if (!folder.per_user()) return;
    // What cannot be made here is said where it is used, at its place: the
    // workspace's start-up names a folder it could not make, the help viewer
    // a help file that is not there.
    std::error_code ignored;
    std::filesystem::create_directories(folder.dir / "MASTER", ignored);
    std::filesystem::create_directories(folder.dir / "PROJECTS", ignored);
    const std::filesystem::path help = folder.dir / HelpViewer::help_file_name();
    if (!std::filesystem::exists(std::filesystem::symlink_status(help, ignored))) {
        std::filesystem::copy_file(folder.shared_dir / HelpViewer::help_file_name(), help, ignored);
    }
}

std::filesystem::path user_home() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
#ifdef _WIN32
    if (const char* profile = std::getenv("USERPROFILE"); profile != nullptr && *profile != '\0') {
        return profile;
    }
#else
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
#endif
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

std::filesystem::path program_folder_for(const std::filesystem::path& exe_dir) {
    const ProgramFolder folder = locate_program_folder(exe_dir, user_home());
    prepare_program_folder(folder);
    return folder.dir;
}

}  // namespace fenwarp
