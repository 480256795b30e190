#include <iostream>
#include <memory>

#include "cli/command_list.h"
#include "cli/project_arg.h"
#include "cli/table_registry.h"
#include "core/documents/csv_export.h"
#include "core/documents/workbook/skipped_records.h"
#include "core/documents/workbook/workbook_export.h"

namespace fenwarp::cli {

namespace {

std::unique_ptr<TableEditor> table_arg(const std::string& name) {
    std::unique_ptr<TableEditor> editor = table_editor(name);
    if (editor == nullptr) {
        std::cerr << "fenwarp-cli: unknown table '" << name << "' (tables: " << table_names()
                  << ")\n";
    }
    return editor;
}

// An outcome on stderr: its errors, then its warnings, each with its place
// and reason after the message the dialog shows for it.
void report(const Outcome& outcome) {
    for (const Problem& problem : outcome.errors)
        std::cerr << "fenwarp-cli: " << problem.text() << "\n";
    for (const Problem& problem : outcome.warnings) {
        std::cerr << "fenwarp-cli: warning: " << problem.text() << "\n";
    }
}

// Loads the table's document; a missing document is an empty table.
LoadResult load(TableEditor& editor, const ProjectContext& context) {
    LoadResult loaded = editor.load(context.document_path(editor.table()));
    report(loaded.outcome);
    return loaded;
}

// Names each record the load left out and why, after `prefix`; a table that
// does not name them gets their count.
void report_dropped(const TableEditor& editor, const LoadResult& loaded, const char* prefix,
                    const char* what) {
    const char* document = editor.table().document;
    if (loaded.dropped_records.empty()) {
        std::cerr << prefix << document << ": " << loaded.dropped << " records " << what << "\n";
        return;
    }
    for (const DroppedRecord& dropped : loaded.dropped_records) {
        std::cerr << prefix << document << ": record " << dropped.record << " (" << dropped.fields
                  << ") " << what << ": " << dropped.reason << "\n";
    }
}

// Unlike the dialog, the command names the records it skipped (the first few
// of each reason, then how many more) and says why an import did not complete.
void report(const ImportResult& result, const std::string& workbook) {
    for (const std::string& line :
         skipped_record_lines(result.skipped, result.heading_row ? 1 : 0)) {
        std::cerr << "fenwarp-cli: warning: " << workbook << ": " << line << "\n";
    }
    report(result.outcome);
}

}  // namespace

int run_export(const Args& args, StderrMessages& /*messages*/) {
    const bool xlsx = args.size() == 3 && args[2] == "--xlsx";
    if (args.size() != 2 && !xlsx) {
        std::cerr << "Usage: fenwarp-cli export PROJECT TABLE [--xlsx]\n";
        return 2;
    }
    std::unique_ptr<TableEditor> editor = table_arg(args[1]);
    if (editor == nullptr) return 2;
    const ProjectContext context = project_context(args[0]);
    const char* name = editor->table().base_name;
    const LoadResult loaded = load(*editor, context);
    if (!loaded.outcome.done) {
        std::cerr << "fenwarp-cli: " << editor->table().document
                  << " cannot be read; nothing exported\n";
        return 1;
    }
    // An export without them would pass for the whole table.
    if (loaded.dropped > 0) {
        report_dropped(*editor, loaded, "fenwarp-cli: ", "could not be placed");
        std::cerr << "fenwarp-cli: " << editor->table().document
                  << " cannot be exported whole; nothing exported\n";
        return 1;
    }
    const Outcome exported =
        xlsx ? editor->export_xlsx(context.project_dir) : editor->export_csv(context.project_dir);
    report(exported);
    if (!exported.done) return 1;
    std::cout << (xlsx ? workbook_path(context.project_dir, name)
                       : csv_path(context.project_dir, name))
                     .string()
              << "\n";
    return 0;
}

int run_import(const Args& args, StderrMessages& /*messages*/) {
    if (args.size() != 3) {
        std::cerr << "Usage: fenwarp-cli import PROJECT TABLE WORKBOOK\n";
        return 2;
    }
    std::unique_ptr<TableEditor> editor = table_arg(args[1]);
    if (editor == nullptr) return 2;
    const ProjectContext context = project_context(args[0]);
    const TableDescription& table = editor->table();
    const LoadResult loaded = load(*editor, context);
    if (!loaded.outcome.done) {
        std::cerr << "fenwarp-cli: " << table.document << " cannot be read; nothing imported\n";
        return 1;
    }
    // Records the load could not place do not stop the import: it replaces
    // the whole table. They are named once they are gone.
    WorkbookAccess access;
    const ImportResult imported = editor->import_workbook(args[2], access);
    report(imported, args[2]);
    // What the dialog's OK would ask (stored entries an rpdodef import moves
    // to another PDO) is said, and answered as a run without a user answers
    // it: nothing lost, what it moves left for the check to name. A question
    // only a user can answer leaves the document unchanged.
    std::vector<OkQuestion> questions;
    OkAnswers answers;
    if (imported.outcome.done) questions = editor->ok_questions(context.document_path(table));
    for (const OkQuestion& question : questions) {
        std::cerr << "fenwarp-cli: warning: " << question.text << "\n";
        if (!question.unattended) continue;
        answers[question.key] = *question.unattended;
        std::cerr << "fenwarp-cli: warning: the command line answers \""
                  << question.choices.at(*question.unattended) << "\"\n";
    }
    const Outcome saved = imported.outcome.done
                              ? editor->save_on_ok(context.document_path(table), answers)
                              : Outcome{};
    report(saved);
    if (!saved.done) {
        std::cerr << "fenwarp-cli: " << table.document << " left unchanged\n";
        return 1;
    }
    if (loaded.dropped > 0) {
        report_dropped(*editor, loaded, "fenwarp-cli: warning: ", "of the old document dropped");
    }
    std::cout << table.base_name << ": " << imported.records_taken << " records imported from "
              << args[2] << "\n";
    return 0;
}

}  // namespace fenwarp::cli
