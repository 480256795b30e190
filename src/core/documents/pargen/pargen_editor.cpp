#include "core/documents/pargen/pargen_editor.h"

#include "core/documents/document_messages.h"
#include "core/documents/pargen/pargen_document.h"
#include "core/documents/reading_problems.h"
#include "core/documents/xml_document.h"
#include "core/error.h"
#include "core/file_system.h"

namespace fenwarp {

Outcome PargenEditor::load(const std::filesystem::path& file) {
    const std::string document = file.filename().string();
    if (!is_file(file)) {
        Problem missing = reading::missing_document(document);
        missing.headline = document_messages::not_found;
        return Outcome{false, {std::move(missing)}, {}};
    }
    Problem problem{Place{document}, "", document_messages::read_error};
    try {
        XmlDocument loaded = XmlDocument::load(file);
        XmlElement root = loaded.root();
        const std::size_t count = root.child_count();
        auto targets = fields();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Read by position: the child there is the one the document
            // format names, whatever the file calls it.
            if (i >= count) {
                problem.place.field = element_names[i];
                problem.reason = "missing element";
                return Outcome{false, {std::move(problem)}, {}};
            }
            *targets[i] = root.child(i).text();
        }
        return Outcome::success();
    } catch (const Failure& failure) {
        problem.place = failure.problem().place;
        problem.reason = failure.problem().reason;
    } catch (const Error& e) {
        problem.reason = e.what();
    }
    return Outcome{false, {std::move(problem)}, {}};
}

Outcome PargenEditor::save_document(const std::filesystem::path& file) const {
    const std::array<std::string, 9> values = {dev_id_a, baud_a, dev_id_b, baud_b, sdo_timeout,
                                               "0",      "0",    "0",      "0"};
    try {
        write_pargen_document(file, values);
        return Outcome::success();
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    } catch (const Error& e) {  // not written, or the project held by another run
        return Outcome{false, {Problem{Place{file.filename().string()}, "", e.what()}}, {}};
    }
}

}  // namespace fenwarp
