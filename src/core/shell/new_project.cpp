#include "core/shell/new_project.h"

#include <optional>
#include <system_error>

#include "core/error.h"
#include "core/new_folder.h"

namespace fenwarp {

namespace fs = std::filesystem;

bool is_single_folder_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

NewProjectOutcome NewProject::ok(const std::string& text, Workspace& workspace, const Seeder& seed,
                                 Messages& messages) {
    typed_name = text;  // exactly as typed, surrounding blanks included
    bool may_close = true;
    if (destination.empty()) {
        messages.show("directory destination not valid");
        may_close = false;
    }
    // A name that is not one folder name would create the project elsewhere.
    if (!is_single_folder_name(typed_name)) {
        messages.show("Name project not valid");
        may_close = false;
    }
    if (!may_close) return NewProjectOutcome::Refused;

    const fs::path folder = destination / fs::path(typed_name);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec))) {
        messages.show("Name project not valid because directory already exists");
        return NewProjectOutcome::Refused;
    }
    // Built beside its place and renamed there when whole: a creation killed
    // part way leaves no half-seeded project that a second OK would refuse.
    std::optional<NewFolder> building;
    try {
        building.emplace(folder);
    } catch (const Error& e) {
        messages.show(e.what());  // the name too long, a file system that refuses it
        return NewProjectOutcome::FolderNotCreated;
    }
    fs::create_directory(building->path() / "bin", ec);  // a missing bin shows later
    if (ProjectContext::board_variant == 2) {
        // An error passes on; the folder being built goes with all in it.
        ProjectContext seeded = workspace.context();
        seeded.project_dir = building->path();
        seeded.derive_document_paths();
        seed(seeded);
    }
    try {
        building->place();
    } catch (const Error& e) {
        messages.show(e.what());  // made meanwhile by another program
        return NewProjectOutcome::FolderNotCreated;
    }
    workspace.set_project(typed_name, folder);
    return NewProjectOutcome::Created;
}

}  // namespace fenwarp
