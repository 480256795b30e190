#include "core/documents/pargen/pargen_editor.h"

#include "core/documents/document_messages.h"
#include "core/documents/pargen/pargen_document.h"
#include "core/documents/project/project_documents.h"
#include "core/error.h"
#include "core/file_system.h"

namespace fenwarp {

Outcome PargenEditor::load(const std::filesystem::path& file) {
    // Read as every reader of the project reads it: the same place and
    // reason for the same fault (a parse error at its line and column).
    const DocumentTexts document = read_document(file, file.filename().string(), nullptr);
    if (!document.read()) {
        Problem problem = *document.problem;
        // Anything but a regular file there is "not found", as it always was.
        problem.headline =
            is_file(file) ? document_messages::read_error : document_messages::not_found;
        return Outcome{false, {std::move(problem)}, {}};
    }
    auto targets = fields();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Read by position: the child there is the one the document format
        // names, whatever the file calls it.
        if (i >= document.elements.size()) {
            return Outcome{false,
                           {{document.place(0, element_names[i]), "missing element",
                             document_messages::read_error}},
                           {}};
        }
        *targets[i] = document.elements[i];
    }
    return Outcome::success();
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
