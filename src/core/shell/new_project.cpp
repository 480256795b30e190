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

Outcome NewProject::ok(const std::string& text, Workspace& workspace, const Seeder& seed) {
    typed_name = text;  // exactly as typed, surrounding blanks included
    Outcome outcome;
    if (destination.empty()) {
        outcome.errors.push_back(
            {Place{}, "no folder to create projects in", "directory destination not valid"});
    }
    // A name that is not one folder name would create the project elsewhere.
    if (!is_single_folder_name(typed_name)) {
        outcome.errors.push_back(
            {Place{typed_name}, "not one folder name", "Name project not valid"});
    }
    if (!outcome.errors.empty()) return outcome;

    const fs::path folder = destination / fs::path(typed_name);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec))) {
        outcome.errors.push_back({Place{folder.string()}, "something of that name is there",
                                  "Name project not valid because directory already exists"});
        return outcome;
    }
    // Built beside its place and renamed there when whole: a creation killed
    // part way leaves no half-seeded project that a second OK would refuse.
    std::optional<NewFolder> building;
    try {
        building.emplace(folder);
    } catch (const Error& e) {  // the name too long, a file system that refuses it
        outcome.errors.push_back(
            {Place{folder.string()}, "the folder cannot be created", e.what()});
        return outcome;
    }
    if (!fs::create_directory(building->path() / "bin", ec) && ec) {
        outcome.warnings.push_back(
            {Place{(folder / "bin").string()},
             "cannot be created: " + ec.message() + "; Update Device needs it"});
    }
    if (ProjectContext::board_variant == 2) {
        // The folder being built goes with all in it when the seeding stops.
        ProjectContext seeded = workspace.context();
        seeded.project_dir = building->path();
        seeded.derive_document_paths();
        const Outcome documents = seed(seeded);
        outcome.take(documents);
        if (!documents.done) return outcome;
    }
    try {
        building->place();
    } catch (const Error& e) {  // made meanwhile by another program
        outcome.errors.push_back(
            {Place{folder.string()}, "the folder cannot be put in place", e.what()});
        return outcome;
    }
    workspace.set_project(typed_name, folder);
    outcome.done = true;
    return outcome;
}

}  // namespace fenwarp
