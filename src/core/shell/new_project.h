#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "core/shell/workspace.h"

namespace fenwarp {

// State of the new-project dialog: the folder projects are created in and
// the name taken at the last OK.
class NewProject {
  public:
    std::filesystem::path destination;  // the main window sets the projects directory
    std::string typed_name;

    // Writes the six documents of the project the context now names, in
    // their seeding order; a document not written ends the creation there.
    using Seeder = std::function<Outcome(const ProjectContext&)>;

    // OK in new-project mode: checks the destination and the name (both
    // problems can be given), creates the folder and its "bin" subfolder,
    // seeds it and makes the project current. The folder is built under a
    // hidden temporary name and renamed into place when whole, so a creation
    // that stops part way leaves no project behind. Done exactly when the
    // project was created: the dialog may close then. When the seeding is
    // not done, nothing is created and the context stays as it was. A "bin"
    // folder that cannot be made is a warning: the project is created
    // without it.
    Outcome ok(const std::string& text, Workspace& workspace, const Seeder& seed);
};

// A name that makes exactly one folder inside the destination: not empty, no
// "/" or "\" anywhere (on every platform), not "." or "..".
bool is_single_folder_name(const std::string& name);

}  // namespace fenwarp
