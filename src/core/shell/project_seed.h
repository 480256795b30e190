#pragma once

#include <filesystem>
#include <optional>

#include "core/outcome.h"
#include "core/shell/project_context.h"

namespace fenwarp {

// Seeds a new project, in this order: pargen.xml, sdo.xml, emcydef.xml,
// emcyword.xml, rpdodef.xml, sdopdo.xml. From a clean slate, every document
// is written by an editor in the state the program starts in: the
// communication parameters' start values and tables without records. With
// `copy_from`, each document is a copy of the one saved in that project
// folder, byte for byte; one it does not hold is written from the clean
// slate. Never from what a dialog holds: an edit cancelled, or not yet
// saved, reaches no new project. Done when all six were written; the first
// not written ends the seeding, its problem naming the document.
Outcome seed_project(const ProjectContext& context,
                     const std::optional<std::filesystem::path>& copy_from = std::nullopt);

}  // namespace fenwarp
