/*
 * Implements the parts of TableEditor shared by every table, plus helpers that turn a thrown
 * Failure or Error into an Outcome. Saving, exporting and reading run their throwing work inside
 * guarded() or read_records(), so a fault comes back as an outcome that is not done and carries
 * its problem. save_on_ok() checks the answers first, then runs apply_ok_answers(),
 * save_document() and after_save() in that order. Undo, redo, revert and drop_last_change() move
 * whole editor states between state()/restore() and the EditHistory.
 */
#include "core/documents/table/table_editor.h"

#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_reader.h"
#include "core/documents/table/table_writer.h"
#include "core/documents/workbook/workbook_export.h"

namespace fenwarp {

// A Failure keeps its own problem and place, while an Error only has text, so it is placed at
// `where`; any other exception passes through.
Outcome guarded(const Place& where, const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    } catch (const Error& error) {
        return Outcome{false, {Problem{where, error.what()}}, {}};
    }
    return Outcome::success();
}

// With a null missing_headline, a missing document is simply done with no warning. Both catch
// branches replace the headline, so the caller's wording names what was being read.
Outcome read_records(const TableDescription& table, const std::filesystem::path& file,
                     const std::function<void(std::size_t number, TableRecord&& record)>& take,
                     const char* missing_headline, const char* read_error_headline) {
    Outcome outcome = Outcome::success();
    try {
        if (read_table_document(table, file, take) == DocumentState::Missing &&
            missing_headline != nullptr) {
            Problem missing = reading::missing_document(table.document);
            missing.headline = missing_headline;
            outcome.warnings.push_back(std::move(missing));
        }
    } catch (const Failure& failure) {
        Problem problem = failure.problem();
        problem.headline = read_error_headline;
        outcome = Outcome{false, {std::move(problem)}, {}};
    } catch (const Error& error) {
        outcome =
            Outcome{false, {Problem{Place{table.document}, error.what(), read_error_headline}}, {}};
    }
    return outcome;
}

// Each non-empty page text gets its own line, and the question follows. Pages {"A", "", "B"} give
// "A\nB\nApply them before saving, ...", and all-empty texts give no question.
std::optional<OkQuestion> apply_pending_question(const std::vector<std::string>& page_texts) {
    std::string text;
    for (const std::string& page : page_texts) {
        if (!page.empty()) text += page + "\n";
    }
    if (text.empty()) return std::nullopt;
    return OkQuestion{
        "apply_pending", text + "Apply them before saving, or discard them?", {"Apply", "Discard"}};
}

Outcome TableEditor::save_document(const std::filesystem::path& file) const {
    // document_records() is called inside the guard, so a throw about order or characters becomes
    // the outcome.
    return guarded(Place{table().document},
                   [&] { write_table_document(table(), document_records(), file); });
}

std::vector<OkQuestion> TableEditor::ok_questions(const std::filesystem::path& /*file*/) const {
    return {};
}

Outcome TableEditor::apply_ok_answers(const std::filesystem::path& /*file*/,
                                      const OkAnswers& /*answers*/) {
    return Outcome::success();
}

Outcome TableEditor::save_on_ok(const std::filesystem::path& file, const OkAnswers& answers) {
    // A question without an answer: the user went back; there is nothing
    // to say.
    for (const OkQuestion& question : ok_questions(file)) {
        const auto answer = answers.find(question.key);
        // An index past the choices, such as 2 with two choices, counts as no answer, and nothing
        // is applied or written.
        if (answer == answers.end() || answer->second >= question.choices.size()) return Outcome{};
    }
    Outcome applied = apply_ok_answers(file, answers);
    if (!applied.done) return applied;
    Outcome saved = save_document(file);
    // Problems from after_save() are added to the done outcome, and mark_saved() makes the history
    // hold this state as the saved one.
    if (saved.done) {
        saved.take(after_save());
        mark_saved();
    }
    return saved;
}

bool TableEditor::holds_records() const {
    try {
        return !document_records().empty();
    } catch (const Error&) {  // records there, though not in an order a save writes
        return true;
    }
}

bool TableEditor::undo() {
    if (!history_.can_undo()) return false;
    // The current state goes to the history so that the step can be taken back the other way.
    restore(history_.undo(state()));
    return true;
}

bool TableEditor::redo() {
    if (!history_.can_redo()) return false;
    restore(history_.redo(state()));
    return true;
}

void TableEditor::revert() {
    // The second call runs even without a restore, making the current state the saved one.
    if (history_.modified() && history_.saved_state().has_value()) restore(history_.saved_state());
    history_.saved(state());
}

void TableEditor::drop_last_change() {
    if (history_.can_undo()) restore(history_.drop_last());
}

Outcome TableEditor::export_xlsx(const std::filesystem::path& project_dir) const {
    const std::filesystem::path file = workbook_path(project_dir, table().base_name);
    return guarded(Place{file.filename().string()},
                   [&] { write_table_workbook(table(), sheet_records(), file); });
}

Outcome TableEditor::export_csv(const std::filesystem::path& project_dir) const {
    const std::filesystem::path file = csv_path(project_dir, table().base_name);
    return guarded(Place{file.filename().string()}, [&] { csv_lines().save(file); });
}

}  // namespace fenwarp
