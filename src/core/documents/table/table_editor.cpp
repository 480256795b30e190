#include "core/documents/table/table_editor.h"

#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_reader.h"
#include "core/documents/table/table_writer.h"
#include "core/documents/workbook/workbook_export.h"

namespace fenwarp {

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

Outcome TableEditor::save_document(const std::filesystem::path& file) const {
    return guarded(Place{table().document},
                   [&] { write_table_document(table(), document_records(), file); });
}

Outcome TableEditor::save_on_ok(const std::filesystem::path& file, bool /*answer*/) {
    return save_document(file);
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
