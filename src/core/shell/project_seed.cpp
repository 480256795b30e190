/*
 * Writes the six documents of a new project in a fixed order, each either copied byte for byte
 * from another project's folder or saved fresh by a new editor. The clean helper uses the pargen
 * editor when no table is given and otherwise the table's own editor. The copied helper reads the
 * whole source into memory and writes it through OutputFile, committing only after the write.
 * Seeding stops at the first document not written, and the outcome keeps the problems of every
 * document tried.
 */
#include "core/shell/project_seed.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/documents/pargen/pargen_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_editor.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/output_file.h"

namespace fenwarp {
namespace {

// The document as the editor of a program just started writes it.
Outcome clean(const std::filesystem::path& document, const TableDescription* table) {
    if (table == nullptr) return PargenEditor().save_document(document);
    return table->make_editor()->save_document(document);
}

// The saved document of the other project, byte for byte.
Outcome copied(const std::filesystem::path& from, const std::filesystem::path& document) {
    return guarded(Place{document.filename().string()}, [&] {
        std::ifstream in(from, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Reaching the end sets only eof, which is not a failure; any other bad state means the
        // source could not be read, and nothing is written.
        if (!in.good() && !in.eof()) throw Error(from.string() + ": cannot be read");
        OutputFile out(document);
        out.write(bytes.str());
        out.commit();
    });
}

}  // namespace

Outcome seed_project(const ProjectContext& context,
                     const std::optional<std::filesystem::path>& copy_from) {
    const DocumentPaths& documents = context.documents;
    struct Seeded {
        const std::filesystem::path& path;
        const TableDescription* table;  // nullptr: pargen.xml
    };
    const Seeded order[] = {
        {documents.pargen, nullptr},        {documents.sdo, &sdo_table()},
        {documents.emcydef, &emcy_table()}, {documents.emcyword, &emcy_word_table()},
        {documents.rpdodef, &pdo_table()},  {documents.sdopdo, &stored_pdo_table()}};
    Outcome outcome = Outcome::success();
    for (const Seeded& document : order) {
        // The source is the file of the same name in copy_from; with no copy_from it stays empty
        // and is not used.
        const std::filesystem::path source =
            copy_from ? *copy_from / document.path.filename() : std::filesystem::path();
        // A document the other project lacks falls back to the clean one instead of failing.
        const Outcome one = copy_from && is_file(source) ? copied(source, document.path)
                                                         : clean(document.path, document.table);
        outcome.take(one);
        // done follows the last document tried, so it is true only when all six were written.
        outcome.done = one.done;
        if (!one.done) break;
    }
    return outcome;
}

}  // namespace fenwarp
