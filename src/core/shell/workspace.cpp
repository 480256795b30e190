/*
 * Sets up the folders beside the executable and tracks the current project: its folder, its name
 * relative to PROJECTS, and the window caption. The constructor creates MASTER and PROJECTS, reads
 * the remembered name from the INI file and derives the document paths. Problems found at start-up
 * are collected in started_ rather than thrown. Open project calls prepare_open before the picker
 * and open_project after it; close writes the name back under the same section and key that
 * start-up reads.
 */
#include "core/shell/workspace.h"

#include <system_error>

#include "core/error.h"
#include "core/file_system.h"
#include "core/shell/ini_file.h"

namespace fenwarp {
namespace {

constexpr const char* ini_section = "lastproj";
constexpr const char* ini_key = "projectname";

// A folder that cannot be made is said at start, and fails again where it is used.
void create_folder(const std::filesystem::path& dir, Outcome& started) {
    std::error_code failed;
    // create_directory answers false without an error when the folder already exists, so only a
    // real failure is recorded.
    if (!std::filesystem::create_directory(dir, failed) && failed) {
        started.error(Place{dir.string()}, "cannot be created: " + failed.message());
    }
}

bool starts_with_separator(const std::string& name) {
    return !name.empty() && (name.front() == '/' || name.front() == '\\');
}

// Open project records "<sep>name", New project the bare name: both are found.
std::filesystem::path remembered_folder(const std::filesystem::path& projects_dir,
                                        const std::string& name) {
    // Joined as text because operator/ with a rooted name would replace projects_dir; "\demo"
    // after "C:\x\PROJECTS" gives "C:\x\PROJECTS\demo".
    if (starts_with_separator(name)) {
        return std::filesystem::path(projects_dir.native() + std::filesystem::path(name).native())
            .make_preferred();
    }
    return projects_dir / name;
}

// A remembered name must lead to a folder below the projects directory, not
// to it or above it ("..").
bool below(const std::filesystem::path& folder, const std::filesystem::path& projects_dir) {
    // "PROJECTS/demo" leaves "demo" and passes; "PROJECTS/../other" leaves "../other" and PROJECTS
    // itself leaves ".", and both are refused; unrelated roots leave an empty path.
    const std::filesystem::path rest =
        folder.lexically_normal().lexically_relative(projects_dir.lexically_normal());
    return !rest.empty() && *rest.begin() != ".." && *rest.begin() != ".";
}

}  // namespace

Workspace::Workspace(const std::filesystem::path& exe_dir) {
    context_.exe_dir = exe_dir;
    context_.template_dir = exe_dir / "MASTER";
    create_folder(context_.template_dir, started_);
    context_.projects_dir = exe_dir / "PROJECTS";
    create_folder(context_.projects_dir, started_);
    restore_last_project();
    context_.derive_document_paths();
}

void Workspace::restore_last_project() {
    try {
        // A missing key reads as empty, which means no project is restored.
        context_.project_name = IniFile(ini_path()).read_string(ini_section, ini_key, "");
    } catch (const Error& e) {
        started_.errors.push_back(
            {Place{.document = ini_path().string(), .field = ini_key}, "", e.what()});
        context_.project_name.clear();
    }
    // When no project can be restored, the folder stays PROJECTS itself and the name is empty.
    context_.project_dir = context_.projects_dir;
    if (context_.project_name.empty()) return;
    std::filesystem::path folder = remembered_folder(context_.projects_dir, context_.project_name);
    if (below(folder, context_.projects_dir) && is_folder(folder)) {
        context_.project_dir = followed_folder(folder);
        caption_ = caption_prefix + context_.project_name;
    } else {
        context_.project_name.clear();  // a project that is gone is forgotten
    }
}

std::filesystem::path Workspace::prepare_open() {
    // Cleared so that project_valid answers false and the picker preselects nothing.
    if (!context_.project_dir.empty() && !is_folder(context_.project_dir)) {
        context_.project_dir.clear();
    }
    return context_.project_dir;
}

void Workspace::open_project(const std::optional<std::filesystem::path>& chosen) {
    // When the picker was cancelled, the current folder is kept and its name recomputed.
    if (chosen) context_.project_dir = *chosen;
    const auto& dir = context_.project_dir.native();
    // The name is the path's text past the length of projects_dir: "/a/PROJECTS/demo" gives
    // "/demo", which the separator branch of remembered_folder reads back.
    const auto prefix = context_.projects_dir.native().size();
    context_.project_name =
        dir.size() > prefix ? std::filesystem::path(dir.substr(prefix)).string() : std::string();
    // Named by the path chosen, written where a linked folder leads.
    context_.project_dir = followed_folder(context_.project_dir);
    caption_ = caption_prefix + context_.project_name;
    context_.derive_document_paths();
}

void Workspace::set_project(const std::string& name, const std::filesystem::path& dir) {
    context_.project_name = name;
    context_.project_dir = dir;
    context_.derive_document_paths();
    caption_ = caption_prefix + name;
}

std::string Workspace::start_problem() const {
    std::string text;
    // Problems are joined with newlines, one per line.
    for (const Problem& problem : started_.errors) {
        if (!text.empty()) text += "\n";
        text += problem.text();
    }
    return text;
}

Outcome Workspace::close() const {
    try {
        // Even an empty name is written, so the next start restores no project.
        IniFile(ini_path()).write_string(ini_section, ini_key, context_.project_name);
        return Outcome::success();
    } catch (const Error& e) {
        return Outcome{
            false,
            {Problem{Place{.document = ini_path().string(), .field = ini_key}, "", e.what()}},
            {}};
    }
}

}  // namespace fenwarp
