/*
 * Turns a command's PROJECT word into a ProjectContext. The program folder comes from the folder
 * of the running executable through program_folder_for, with MASTER and PROJECTS beneath it.
 * PROJECT is then either an explicit path, which must be an existing folder other than the root
 * and must hold a project document or a bin folder, or a bare name under PROJECTS. Words that can
 * never name a project throw UsageError, and words that name no folder throw Error; main turns
 * these into exit status 2 and 1.
 */
#include "cli/project_arg.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/documents/table/table_catalogue.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/shell/program_folder.h"

namespace fenwarp::cli {
namespace {

// The folder this program runs from.
std::filesystem::path executable_folder() {
#ifdef _WIN32
    // The buffer holds 32768 wide characters.
    wchar_t buffer[32768];
    DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    // GetModuleFileNameW returns the full buffer size when the path was cut short, so that length
    // is treated like a failure and the current folder is used.
    if (length == 0 || length == 32768) return std::filesystem::current_path();
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code ec;
    // On Linux /proc/self/exe is a link to the running executable. If it cannot be read, ec is set
    // and the current folder is used instead.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return self.parent_path();
#endif
}

bool starts_with(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // without scanning the whole text.
    return text.rfind(prefix, 0) == 0;
}

bool explicit_path(const std::string& project) {
    // A bare "." or ".." has no separator, so it is not an explicit path; named_folder then
    // rejects it as wrong words.
    if (starts_with(project, "./") || starts_with(project, "../") || starts_with(project, "/")) {
        return true;
    }
#ifdef _WIN32
    if (starts_with(project, ".\\") || starts_with(project, "..\\") || starts_with(project, "\\")) {
        return true;
    }
    // has_root_name covers drive forms such as "C:x" and "C:\x", which none of the prefixes above
    // match.
    if (std::filesystem::path(project).has_root_name()) return true;
#endif
    return false;
}

// A project folder holds at least one of the six documents or a "bin" folder.
bool holds_a_project(const ProjectContext& context) {
    std::error_code ec;
    for (const std::string& name : project_document_names()) {
        // With an error_code, a file that cannot be checked counts as absent instead of throwing.
        if (std::filesystem::exists(context.project_dir / name, ec)) return true;
    }
    return std::filesystem::is_directory(context.project_dir / "bin", ec);
}

std::filesystem::path explicit_folder(const std::string& project) {
    std::error_code ec;
    if (!std::filesystem::is_directory(project, ec)) {
        throw Error("Project folder not found: " + project);
    }
    // canonical resolves links and "..", so the root check sees the real folder. For example,
    // "/../" becomes "/" and is rejected as wrong words, not as a missing project.
    std::filesystem::path folder = std::filesystem::canonical(project, ec);
    if (ec) throw Error("Project folder not found: " + project);
    if (folder == folder.root_path()) {
        throw UsageError("the file system's root is no project folder: " + project);
    }
    return folder;
}

std::filesystem::path named_folder(const ProjectContext& context, const std::string& project) {
    // For example, "a/b" is rejected with a hint to write "./a/b"; a bare name can only mean a
    // folder directly under PROJECTS.
    if (project == "." || project == ".." || project.find_first_of("/\\") != std::string::npos) {
        throw UsageError(
            "a project name holds no folder separator and is not \".\" or \"..\"; "
            "write a path as ./" +
            project + " to mean a folder: " + project);
    }
    const std::filesystem::path folder = context.projects_dir / project;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw Error("Project not found in " + context.projects_dir.string() + ": " + project);
    }
    return folder;
}

}  // namespace

std::filesystem::path program_folder() {
    return program_folder_for(executable_folder());
}

ProjectContext project_context(const std::string& project) {
    if (project.empty()) throw UsageError("the project name is empty");
    ProjectContext context;
    context.exe_dir = program_folder();
    context.template_dir = context.exe_dir / "MASTER";
    context.projects_dir = context.exe_dir / "PROJECTS";
    if (explicit_path(project)) {
        context.project_dir = explicit_folder(project);
        if (!holds_a_project(context)) {
            throw Error("Not a project folder (no project document and no bin folder): " + project);
        }
        // A canonical path has no trailing separator, so filename() gives the folder's last
        // component: "./demo/" yields "demo".
        context.project_name = context.project_dir.filename().string();
    } else {
        // A project folder that is a link is followed, as an explicit path is.
        context.project_dir = followed_folder(named_folder(context, project));
        context.project_name = project;
    }
    // This must come after project_dir and project_name are set, because the document paths are
    // derived from them.
    context.derive_document_paths();
    return context;
}

}  // namespace fenwarp::cli
