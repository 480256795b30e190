#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/table/grid_edits.h"
#include "core/documents/table/grid_pages.h"
#include "core/documents/table/table_editor.h"

namespace fenwarp {

// What a direction code says on a grid table: the page (0: sga, 1: sgb) and
// the flag its page shows.
struct GridCode {
    int direction;
    bool flag;
};

// The editor of a table shown as two grid pages. The table says how its
// direction codes read and are written, and how a page's rows are ordered on
// save; loading, saving, the CSV export and the workbook import are the same
// for every grid table.
class GridTableEditor : public TableEditor, public GridPages {
  public:
    GridTableEditor(const TableDescription& table, std::vector<std::string> heading_row);

    const TableDescription& table() const override { return description(); }

    // Reset, then each record on the page of its direction, in document order.
    // A page keeps the records that fit, and the outcome warns that OK will
    // drop the rest; a reading fault keeps the records placed before it.
    LoadResult load(const std::filesystem::path& file) override;
    // Records of the last load's document that no page had room for: a save
    // drops them from the document.
    std::size_t left_out() const { return left_out_; }
    // What "OK" asks before it drops them (key "drop_left_out"); nothing
    // when the last load left nothing out. After a save nothing is left out.
    // Then, when a page holds filled rows a save would not write (below an
    // empty column 1 cell), whether to close the gaps (key "close_gaps").
    std::vector<OkQuestion> ok_questions(const std::filesystem::path& file) const override;

    // Editing the pages. Rows are data rows as numbered (from 0), columns the
    // grid's (field f in column f + 1; column 0 holds the row numbers and is
    // never written). Each change is one undo step; an operation that changes
    // nothing records none and returns false.
    bool set_cell(int direction, std::size_t row, std::size_t column, std::string text);
    // Empties the cells of the range.
    bool clear_cells(int direction, const CellRange& range);
    // A row above `row`: the rows from it move down one. Refused while the
    // page's last row holds anything, which would fall off the page.
    bool can_insert_row(int direction) const;
    bool insert_row(int direction, std::size_t row);
    // The rows below move up; empty rows come in at the end.
    bool delete_rows(int direction, std::size_t first, std::size_t count);
    // Moves rows [first, first + count) one row up or down, the row they pass
    // taking their place; refused at the page's top or bottom.
    bool move_rows(int direction, std::size_t first, std::size_t count, bool up);
    // The range as tab-separated text for the clipboard.
    std::string copy_cells(int direction, const CellRange& range) const;
    // What pasting `text` with its top left at (row, column) would drop:
    // the view asks before it pastes when anything.
    PasteSpill paste_spill(int direction, std::size_t row, std::size_t column,
                           const std::string& text) const;
    // Pastes the block with its top left at (row, column), as one step. When
    // it spills, nothing is pasted unless `drop_spill` says to paste what fits.
    bool paste(int direction, std::size_t row, std::size_t column, const std::string& text,
               bool drop_spill);

    // The next cell after `after`, page by page, row by row, in the
    // catalogue's find fields, that holds `text`; wraps round.
    std::optional<RecordPlace> find(const std::string& text,
                                    const std::optional<RecordPlace>& after) const override;
    // The first page's rows, then the second's, each in the table's order.
    std::vector<TableRecord> document_records() const override { return saved_records(false); }
    // The records OK's save writes: those of document_records() once the gaps
    // are closed, which is the only way on from the question about them.
    std::vector<TableRecord> records_on_ok() const { return saved_records(true); }
    // The direction field as the CSV export writes it, which the import reads.
    std::vector<TableRecord> sheet_records() const override;
    // Empties the data rows of both grids, then fills them from the sheet.
    // Stops at a record whose direction code does not convert or whose page
    // is full, keeping the rows filled before it. When no record was taken,
    // whatever the reason, the pages keep what they held.
    ImportResult import_workbook(const std::filesystem::path& workbook,
                                 WorkbookAccess& access) override;

  protected:
    // Every row of both grids, the heading rows included.
    CsvText csv_lines() const override;
    // Both grids and what the last load left out.
    std::any state() const override;
    void restore(const std::any& state) override;
    Outcome after_save() override {
        left_out_ = 0;
        return Outcome::success();
    }
    // "close_gaps": moves the filled rows up over the empty ones.
    Outcome apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers) override;
    virtual GridCode document_code(std::int32_t code) const = 0;
    virtual std::string document_code_text(bool flag, int direction) const = 0;
    virtual GridCode sheet_code(std::int32_t code) const = 0;
    virtual std::string csv_code_text(bool flag, int direction) const = 0;
    // Puts one page's records (grid rows 1 to n, direction codes written) in
    // document order. Throws Error when a record cannot be ordered; nothing is
    // written then.
    virtual void order(std::vector<TableRecord>& records, int direction) const = 0;
    // Whether a missing document is reported ("File XML not found").
    virtual bool reports_missing_document() const = 0;

  private:
    std::vector<TableRecord> saved_records(bool gaps_closed) const;
    std::size_t left_out_ = 0;
};

}  // namespace fenwarp
