/*
 * Decides whether a project folder can be used: it must be named and must be an existing folder.
 * project_problem describes a failure as a Problem, while require_project shows the standard
 * message instead.
 */
#include "core/shell/project_check.h"

#include "core/file_system.h"

namespace fenwarp {

bool project_dir_usable(const std::filesystem::path& project_dir) {
    return !project_dir.empty() && is_folder(project_dir);
}

std::optional<Problem> project_problem(const std::filesystem::path& project_dir) {
    if (project_dir_usable(project_dir)) return std::nullopt;
    return Problem{Place{project_dir.string()},
                   project_dir.empty() ? "no project is open" : "no such folder",
                   project_not_valid_message};
}

bool require_project(const std::filesystem::path& project_dir, Messages& messages) {
    if (project_dir_usable(project_dir)) return true;
    messages.show(project_not_valid_message);
    return false;
}

}  // namespace fenwarp
