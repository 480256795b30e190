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

// Loads the table's document; a missing document is an empty table. The
// editor's messages go to stderr: as errors when the document could not be
// read, as warnings when it was, since they then concern only the documents
// the table consults (sdo.xml feeds nothing but the stored PDO map's
// duplicate checks).
LoadResult load(TableEditor& editor, const ProjectContext& context, Messages& messages) {
    MessageRecorder recorder;
    const LoadResult loaded = editor.load(context.document_path(editor.table()), recorder);
    if (loaded.status == LoadStatus::Missing) return loaded;
    for (const std::string& text : recorder.texts) {
        if (loaded.status == LoadStatus::Loaded) {
            std::cerr << "fenwarp-cli: warning: " << text << "\n";
        } else {
            messages.show(text, MessageKind::Error);
        }
    }
    if (!loaded.reason.empty()) std::cerr << "fenwarp-cli: " << loaded.reason << "\n";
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
int report(const ImportResult& result, const std::string& workbook, const char* table) {
    for (const std::string& line :
         skipped_record_lines(result.skipped, result.heading_row ? 1 : 0)) {
        std::cerr << "fenwarp-cli: warning: " << workbook << ": " << line << "\n";
    }
    switch (result.status) {
        case ImportStatus::Completed:
            std::cout << table << ": " << result.records_taken << " records imported from "
                      << workbook << "\n";
            return 0;
        case ImportStatus::Unreadable:
            std::cerr << "fenwarp-cli: cannot read workbook: " << result.reason << "\n";
            break;
        case ImportStatus::SheetMissing:
            std::cerr << "fenwarp-cli: " << workbook << ": " << result.reason << "\n";
            break;
        case ImportStatus::Stopped:
            std::cerr << "fenwarp-cli: " << workbook << ": import stopped at " << result.reason
                      << "\n";
            break;
        case ImportStatus::NoRecords:
        case ImportStatus::RefusedCell:
            std::cerr << "fenwarp-cli: " << workbook << ": " << result.reason << "\n";
            break;
    }
    std::cerr << "fenwarp-cli: " << table << ".xml left unchanged\n";
    return 1;
}

}  // namespace

int run_export(const Args& args, StderrMessages& messages) {
    const bool xlsx = args.size() == 3 && args[2] == "--xlsx";
    if (args.size() != 2 && !xlsx) {
        std::cerr << "Usage: fenwarp-cli export PROJECT TABLE [--xlsx]\n";
        return 2;
    }
    std::unique_ptr<TableEditor> editor = table_arg(args[1]);
    if (editor == nullptr) return 2;
    const ProjectContext context = project_context(args[0]);
    const char* name = editor->table().base_name;
    const LoadResult loaded = load(*editor, context, messages);
    if (loaded.status == LoadStatus::Unreadable) {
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
    if (xlsx) {
        editor->export_xlsx(context.project_dir);
        std::cout << workbook_path(context.project_dir, name).string() << "\n";
        return 0;
    }
    editor->export_csv(context.project_dir);
    std::cout << csv_path(context.project_dir, name).string() << "\n";
    return 0;
}

int run_import(const Args& args, StderrMessages& messages) {
    if (args.size() != 3) {
        std::cerr << "Usage: fenwarp-cli import PROJECT TABLE WORKBOOK\n";
        return 2;
    }
    std::unique_ptr<TableEditor> editor = table_arg(args[1]);
    if (editor == nullptr) return 2;
    const ProjectContext context = project_context(args[0]);
    const LoadResult loaded = load(*editor, context, messages);
    if (loaded.status == LoadStatus::Unreadable) {
        std::cerr << "fenwarp-cli: " << editor->table().document
                  << " cannot be read; nothing imported\n";
        return 1;
    }
    // Records the load could not place do not stop the import: it replaces
    // the whole table. They are named once they are gone.
    WorkbookAccess access;
    const ImportResult result = editor->import_workbook(args[2], access);
    if (result.status == ImportStatus::Completed) {
        editor->save_document(context.document_path(editor->table()));
        if (loaded.dropped > 0) {
            report_dropped(*editor, loaded,
                           "fenwarp-cli: warning: ", "of the old document dropped");
        }
    }
    return report(result, args[2], editor->table().base_name);
}

}  // namespace fenwarp::cli
