#include <iostream>

#include "cli/command_list.h"
#include "cli/project_arg.h"
#include "core/shell/project_seed.h"
#include "core/shell/session.h"

namespace fenwarp::cli {

// The new-project dialog's OK without the dialog: the same checks and
// problems, and a project seeded from a clean slate.
int run_new(const Args& args, StderrMessages& messages) {
    if (args.size() != 1) {
        std::cerr << "Usage: fenwarp-cli new NAME\n";
        return 2;
    }
    Session session(program_folder());
    session.new_project.destination = session.context().projects_dir;
    const Outcome outcome = session.new_project.ok(
        args[0], session.workspace,
        [](const ProjectContext& context) { return seed_project(context); });
    present(outcome, messages);
    if (!outcome.done) return 1;
    std::cout << "Project created: " << session.context().project_dir.string() << "\n";
    return outcome.clean() ? 0 : 1;
}

}  // namespace fenwarp::cli
