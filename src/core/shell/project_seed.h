#pragma once

#include "core/outcome.h"
#include "core/shell/session.h"

namespace fenwarp {

// Seeds a new project: every editor writes what it holds now, in this order:
// pargen.xml, sdo.xml, emcydef.xml, emcyword.xml (emptied first), rpdodef.xml,
// sdopdo.xml (its PDO lists emptied first). Done when all six were written;
// the first not written ends the seeding, its problem naming the document.
Outcome seed_project(Session& session, const ProjectContext& context);

}  // namespace fenwarp
