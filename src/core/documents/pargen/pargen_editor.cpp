#include "core/documents/pargen/pargen_editor.h"

#include <any>

#include "core/documents/document_messages.h"
#include "core/documents/pargen/pargen_document.h"
#include "core/documents/project/project_documents.h"
#include "core/error.h"
#include "core/file_system.h"

namespace fenwarp {

bool PargenEditor::set_field(std::size_t which, const std::string& text) {
    if (fields_.at(which) == text) return false;
    std::any before = fields_;
    fields_[which] = text;
    history_.changed(field_labels[which], std::move(before));
    return true;
}

Outcome PargenEditor::load(const std::filesystem::path& file) {
    // Whatever the load gives is what the dialog starts from: nothing of
    // before it can be undone or lost.
    struct Saved {
        PargenEditor& editor;
        ~Saved() { editor.history_.saved(editor.fields_); }
    } saved{*this};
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
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // Read by position: the child there is the one the document format
        // names, whatever the file calls it.
        if (i >= document.elements.size()) {
            return Outcome{false,
                           {{document.place(0, element_names[i]), "missing element",
                             document_messages::read_error}},
                           {}};
        }
        fields_[i] = document.elements[i];
    }
    return Outcome::success();
}

Outcome PargenEditor::save_document(const std::filesystem::path& file) const {
    const std::array<std::string, 9> values = {fields_[DevIdA],
                                               fields_[BaudA],
                                               fields_[DevIdB],
                                               fields_[BaudB],
                                               fields_[SdoTimeout],
                                               "0",
                                               "0",
                                               "0",
                                               "0"};
    try {
        write_pargen_document(file, values);
        return Outcome::success();
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    } catch (const Error& e) {  // not written, or the project held by another run
        return Outcome{false, {Problem{Place{file.filename().string()}, "", e.what()}}, {}};
    }
}

Outcome PargenEditor::save(const std::filesystem::path& file) {
    Outcome saved = save_document(file);
    if (saved.done) history_.saved(fields_);
    return saved;
}

bool PargenEditor::undo() {
    if (!history_.can_undo()) return false;
    fields_ = std::any_cast<Fields>(history_.undo(fields_));
    return true;
}

bool PargenEditor::redo() {
    if (!history_.can_redo()) return false;
    fields_ = std::any_cast<Fields>(history_.redo(fields_));
    return true;
}

void PargenEditor::revert() {
    if (history_.modified() && history_.saved_state().has_value()) {
        fields_ = std::any_cast<Fields>(history_.saved_state());
    }
    history_.saved(fields_);
}

}  // namespace fenwarp
