#pragma once

#include <any>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/csv_export.h"
#include "core/documents/table/edit_history.h"
#include "core/documents/table/table_description.h"
#include "core/documents/table/table_record.h"
#include "core/documents/workbook/table_import.h"
#include "core/outcome.h"

namespace fenwarp {

// A record of the document that a load left out, and why.
struct DroppedRecord {
    std::size_t record;  // from 1, in document order
    std::string fields;  // "index 0x3000, subindex 1, nrpdo 5, poscomp 0"
    std::string reason;
};

// What a load did. Its outcome is done when the document was read whole, or
// is not there (the editor then holds an empty table); its errors say why
// reading stopped (the records before the fault are in), its warnings what
// the user is told all the same: a missing document, records left out.
struct LoadResult {
    Outcome outcome = Outcome::success();
    std::size_t records = 0;  // records placed
    std::size_t dropped = 0;  // records left out: no room, or nowhere to place them
    // The dropped records one by one, where the table names them.
    std::vector<DroppedRecord> dropped_records = {};
};

// A question "OK" asks before it saves, which the view puts to the user.
struct OkQuestion {
    std::string key;                   // names the answer in OkAnswers
    std::string text;                  // the question
    std::vector<std::string> choices;  // the ways on, as the buttons read
    std::string back = "Go back";      // the way back: nothing saved, the dialog stays open
    // The choice a run without a user takes (the command line): the one
    // that loses nothing and leaves what it changes to the check; none when
    // only a user can choose.
    std::optional<std::size_t> unattended = std::nullopt;
};
// The choice taken for each question, by its key: an index into its choices.
using OkAnswers = std::map<std::string, std::size_t>;

// Where a record stands in an editor: its page (direction or tab), its
// position there (grid row, list item, PDO), the entry within it where the
// record is nested, and a field.
struct RecordPlace {
    int page = 0;
    std::size_t position = 0;
    std::optional<std::size_t> sub_position = std::nullopt;
    std::string field = {};

    bool operator==(const RecordPlace&) const = default;
};

// The question OK asks about fields changed without Modify (key
// "apply_pending"), from what each page says of its own; nothing when no page
// has any.
std::optional<OkQuestion> apply_pending_question(const std::vector<std::string>& page_texts);

// What every table editor offers the front ends, so that the dialogs and the
// command line handle each table the same way. No operation shows anything:
// each returns its outcome, whose problems name their place, and the caller
// presents it.
class TableEditor {
  public:
    virtual ~TableEditor() = default;

    virtual const TableDescription& table() const = 0;
    // Fills the editor from the document.
    virtual LoadResult load(const std::filesystem::path& file) = 0;
    // Writes the document; not done, and nothing written, when it cannot.
    Outcome save_document(const std::filesystem::path& file) const;
    // What "OK" asks before it saves `file`, in the order to ask; none when
    // it asks nothing.
    virtual std::vector<OkQuestion> ok_questions(const std::filesystem::path& file) const;
    // "OK": takes the answers, then saves the document. Not done, and
    // nothing written, when a question of ok_questions() has no answer (the
    // user went back). Afterwards the editor holds the saved state.
    Outcome save_on_ok(const std::filesystem::path& file, const OkAnswers& answers);
    // The records a save writes, in document order. Throws Failure or Error
    // when they cannot be ordered or hold a character a document cannot.
    virtual std::vector<TableRecord> document_records() const = 0;
    // The same records as a workbook holds them for the import: the direction
    // field holds the code the import reads, where that differs.
    virtual std::vector<TableRecord> sheet_records() const { return document_records(); }
    // Writes <base name>.xlsx into the project folder: a heading row of the
    // sheet's column names, then sheet_records(). An existing file stays
    // whole when it is not done.
    Outcome export_xlsx(const std::filesystem::path& project_dir) const;
    // Writes <base name>.csv into the project folder.
    Outcome export_csv(const std::filesystem::path& project_dir) const;
    // Whether the editor holds a record an import would replace. By default
    // whether a save would write one; records that cannot be ordered count.
    virtual bool holds_records() const;
    // Fills the editor from the workbook's sheet named after the table.
    virtual ImportResult import_workbook(const std::filesystem::path& workbook,
                                         WorkbookAccess& access) = 0;

    // Find: the first record after `after` (from the start without one),
    // page by page, whose index, COB-ID, node ID or mnemonic holds `text`,
    // upper and lower case alike; it wraps round. Nothing when none does.
    virtual std::optional<RecordPlace> find(const std::string& /*text*/,
                                            const std::optional<RecordPlace>& /*after*/) const {
        return std::nullopt;
    }

    // Undo and redo: each change a dialog makes through the editor is one
    // step. They return whether there was a step to take.
    bool undo();
    bool redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    std::string undo_label() const { return history_.undo_label(); }
    std::string redo_label() const { return history_.redo_label(); }
    // Whether the editor holds changes the document has not: made since the
    // last load or save and not undone.
    virtual bool modified() const { return history_.modified(); }
    // Cancel: back to the state of the last load or save, the history
    // forgotten. Nothing of what was discarded can reach a file afterwards.
    virtual void revert();
    // Takes back the last change for good, without a redo: an import that
    // stopped part way, which the user chose not to keep.
    void drop_last_change();

  protected:
    // The lines of the CSV export, in the table's order.
    virtual CsvText csv_lines() const = 0;

    // Everything the user edits, as one value, and putting it back.
    virtual std::any state() const = 0;
    virtual void restore(const std::any& state) = 0;
    // An operation changed the editor; `before` is state() before it did.
    void changed(std::string label, std::any before) {
        history_.changed(std::move(label), std::move(before));
    }
    // The editor holds what the document holds: after a load, a save, and in
    // the state the editor is created in.
    void mark_saved() { history_.saved(state()); }
    // Applies the answers to ok_questions() before the save; not done, and
    // the save not made, when they cannot be applied.
    virtual Outcome apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers);
    // What a done save leaves behind, besides the document. Its errors are
    // said with the save's outcome, which stays done: the document is saved.
    virtual Outcome after_save() { return Outcome::success(); }

  private:
    EditHistory history_;
};

// Reads a table document record by record as read_table_document() does, and
// gives what happened as the load's outcome: done when the document was read
// whole; done with a warning under `missing_headline` when it is not there
// (nothing said when that is null); not done, the fault under
// `read_error_headline`, when reading stopped. `take` throws Failure for a
// record it cannot take; the records taken before a fault stay taken.
Outcome read_records(const TableDescription& table, const std::filesystem::path& file,
                     const std::function<void(std::size_t number, TableRecord&& record)>& take,
                     const char* missing_headline, const char* read_error_headline);

// Runs an operation that reports its faults by throwing, and gives its
// outcome: a Failure's problem, or an Error's text at `where` (the file it
// writes), ends it not done.
Outcome guarded(const Place& where, const std::function<void()>& operation);

}  // namespace fenwarp
