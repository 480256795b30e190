#include "core/shell/project_seed.h"

#include "core/documents/emcy/emcy_editor.h"
#include "core/documents/emcyword/emcy_word_editor.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"

namespace fenwarp {

namespace {

// A table that cannot be written stops the seed there.
void saved(const Outcome& outcome) {
    if (!outcome.done) throw Failure(outcome.errors.front());
}

}  // namespace

void seed_project(Session& session, const ProjectContext& context) {
    const DocumentPaths& documents = context.documents;
    session.pargen.save_document(documents.pargen);
    saved(session.table<SdoEditor>().save_document(documents.sdo));
    saved(session.table<EmcyEditor>().save_document(documents.emcydef));
    session.table<EmcyWordEditor>().reset();
    saved(session.table<EmcyWordEditor>().save_document(documents.emcyword));
    saved(session.table<PdoEditor>().save_document(documents.rpdodef));
    session.table<StoredPdoEditor>().reset_pdo_lists();
    saved(session.table<StoredPdoEditor>().save_document(documents.sdopdo));
}

}  // namespace fenwarp
