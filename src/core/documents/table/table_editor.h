#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/csv_export.h"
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
    // What "OK" asks before it saves; nothing when it asks nothing.
    virtual std::optional<std::string> ok_question() const { return std::nullopt; }
    // "OK": saves the document, unless the answer to ok_question() was no;
    // then it writes nothing and is not done.
    virtual Outcome save_on_ok(const std::filesystem::path& file, bool answer);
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
    // Fills the editor from the workbook's sheet named after the table.
    virtual ImportResult import_workbook(const std::filesystem::path& workbook,
                                         WorkbookAccess& access) = 0;

  protected:
    // The lines of the CSV export, in the table's order.
    virtual CsvText csv_lines() const = 0;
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
