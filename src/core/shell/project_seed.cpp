#include "core/shell/project_seed.h"

#include <filesystem>
#include <type_traits>

#include "core/documents/emcy/emcy_editor.h"
#include "core/documents/emcyword/emcy_word_editor.h"
#include "core/documents/pdo/pdo_editor.h"
#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/error.h"

namespace fenwarp {
namespace {

// One document's save, whether its editor gives its outcome or throws; an
// error from it becomes its outcome, at the document.
template <typename Save>
Outcome saved(const std::filesystem::path& document, Save save) {
    try {
        if constexpr (std::is_same_v<decltype(save()), Outcome>) {
            return save();
        } else {
            save();
            return Outcome::success();
        }
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    } catch (const Error& e) {
        return Outcome{false, {Problem{Place{document.filename().string()}, "", e.what()}}, {}};
    }
}

}  // namespace

Outcome seed_project(Session& session, const ProjectContext& context) {
    const DocumentPaths& documents = context.documents;
    Outcome outcome = Outcome::success();
    // In the seeding order; the first not written ends it.
    const auto each = [&outcome](const std::filesystem::path& document, auto save) {
        if (!outcome.done) return;
        const Outcome one = saved(document, save);
        outcome.take(one);
        outcome.done = one.done;
    };
    each(documents.pargen, [&] { return session.pargen.save_document(documents.pargen); });
    each(documents.sdo, [&] { return session.table<SdoEditor>().save_document(documents.sdo); });
    each(documents.emcydef,
         [&] { return session.table<EmcyEditor>().save_document(documents.emcydef); });
    each(documents.emcyword, [&] {
        session.table<EmcyWordEditor>().reset();
        return session.table<EmcyWordEditor>().save_document(documents.emcyword);
    });
    each(documents.rpdodef,
         [&] { return session.table<PdoEditor>().save_document(documents.rpdodef); });
    each(documents.sdopdo, [&] {
        session.table<StoredPdoEditor>().reset_pdo_lists();
        return session.table<StoredPdoEditor>().save_document(documents.sdopdo);
    });
    return outcome;
}

}  // namespace fenwarp
