// The grid tables' editing operations: cells, rows, the clipboard, the gaps a
// save would leave, and Find.
#include "core/documents/table/grid_edits.h"

#include <algorithm>
#include <cctype>

#include "core/documents/table/grid_table_editor.h"
#include "core/documents/table/tsv_text.h"

namespace fenwarp {

namespace {

// A question names at most this many rows of a kind, then says how many more.
constexpr std::size_t named_rows = 12;

// Names at most named_rows rows and counts the rest: rows 0 to 14 give "rows N° 0, 1, …, 11 and 3
// more".
std::string row_list(const std::vector<std::size_t>& rows) {
    std::string text = rows.size() == 1 ? "row N\u00b0 " : "rows N\u00b0 ";
    for (std::size_t i = 0; i < rows.size() && i < named_rows; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(rows[i]);
    }
    if (rows.size() > named_rows)
        text += " and " + std::to_string(rows.size() - named_rows) + " more";
    return text;
}

// Column 0 holds the row number, so only columns 1 onward count as data.
bool row_has_data(const TextGrid& grid, std::size_t grid_row) {
    for (std::size_t c = 1; c < grid.columns(); ++c) {
        if (!grid.cell(grid_row, c).empty()) return true;
    }
    return false;
}

// Find lowers both the wanted text and each cell with this, giving a case-insensitive search.
// Going through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Rows of a parsed block may differ in length, and the widest one sets the block's width.
std::size_t block_width(const CellBlock& block) {
    std::size_t width = 0;
    for (const auto& row : block) width = std::max(width, row.size());
    return width;
}

}  // namespace

// The row part and the column part are joined with ", and " when both spill. A spill of 2 rows and
// 1 column ends "the last 2 rows run past the page's last row, and the last 1 column runs past the
// last field. Paste what fits and drop the rest?".
std::string paste_spill_question(const PasteSpill& spill, std::size_t block_rows,
                                 std::size_t block_columns) {
    std::string text = "The clipboard holds " + std::to_string(block_rows) +
                       (block_rows == 1 ? " row" : " rows") + " of " +
                       std::to_string(block_columns) + (block_columns == 1 ? " cell" : " cells") +
                       ", more than the page has room for from here: ";
    std::vector<std::string> parts;
    if (spill.rows > 0) {
        parts.push_back("the last " + std::to_string(spill.rows) +
                        (spill.rows == 1 ? " row runs" : " rows run") +
                        " past the page's last row");
    }
    if (spill.columns > 0) {
        parts.push_back("the last " + std::to_string(spill.columns) +
                        (spill.columns == 1 ? " column runs" : " columns run") +
                        " past the last field");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", and " : "") + parts[i];
    return text + ". Paste what fits and drop the rest?";
}

// Rows above the first empty column 1 are never listed. From that row on, each row with data is
// listed as unsaved when its column 1 is filled and as lost when it is empty. Each is listed as
// grid row r − 1, its data row number. Example: keys in data rows 0 and 2, with row 1 keyless but
// holding data, give lost {1} and unsaved {2}.
PageGaps page_gaps(const GridPages& pages, int direction) {
    const TextGrid& grid = pages.page(direction);
    PageGaps gaps;
    bool stopped = false;
    for (std::size_t r = 1; r < grid.rows(); ++r) {
        const bool key_empty = grid.cell(r, 1).empty();
        if (key_empty) stopped = true;
        // The row that stops the scan is checked too, so an empty-key row holding other data
        // counts as lost.
        if (!stopped || !row_has_data(grid, r)) continue;
        (key_empty ? gaps.lost : gaps.unsaved).push_back(r - 1);
    }
    return gaps;
}

bool close_page_gaps(GridPages& pages, int direction) {
    TextGrid& grid = pages.page(direction);
    // A snapshot is read from, because rows are overwritten while later ones still have to be
    // read.
    const TextGrid before = grid;
    std::size_t next = 1;
    // Rows with a filled column 1 are written in order from row 1. Keys in rows 1 and 3 put row 3
    // at row 2, and whatever row 2 held is overwritten.
    for (std::size_t r = 1; r < before.rows(); ++r) {
        if (before.cell(r, 1).empty()) continue;
        for (std::size_t c = 1; c < grid.columns(); ++c) grid.set_cell(next, c, before.cell(r, c));
        ++next;
    }
    bool moved = false;
    // Every row past the last one written is emptied. moved becomes true at the first cell that
    // differs from the snapshot, and from then on only the comparison stops; the emptying goes on.
    for (std::size_t r = 1; r < grid.rows(); ++r) {
        if (r >= next) {
            for (std::size_t c = 1; c < grid.columns(); ++c) grid.set_cell(r, c, {});
        }
        for (std::size_t c = 1; c < grid.columns() && !moved; ++c) {
            moved = grid.cell(r, c) != before.cell(r, c);
        }
    }
    return moved;
}

// Writes one line per page with gaps, naming the page by its caption and the key by the page's
// heading cell. The closing sentence is added only when some page has gaps, and its dropping
// clause only when some row would be lost.
std::string gaps_question(const GridPages& pages) {
    const TableDescription& table = pages.description();
    std::string text;
    bool lost = false;
    for (int direction = 0; direction < 2; ++direction) {
        const PageGaps gaps = page_gaps(pages, direction);
        if (!gaps.any()) continue;
        lost = lost || !gaps.lost.empty();
        const std::string key = pages.page(direction).cell(0, 1);
        text += "Page \"" +
                std::string(table.page_captions.at(static_cast<std::size_t>(direction))) + "\": ";
        if (!gaps.unsaved.empty()) {
            text += row_list(gaps.unsaved) + (gaps.unsaved.size() == 1 ? " follows" : " follow") +
                    " a row with an empty " + key + " cell and would not be saved";
        }
        if (!gaps.lost.empty()) {
            if (!gaps.unsaved.empty()) text += "; ";
            text += row_list(gaps.lost) + (gaps.lost.size() == 1 ? " has" : " have") +
                    " an empty " + key + " cell and would be lost";
        }
        text += ".\n";
    }
    if (text.empty()) return text;
    text += "Closing the gaps moves the filled rows up over the empty ones";
    // Both pages carry the same heading row, as reset writes it to each, so page 0's key heading
    // serves for both.
    if (lost) text += "; a row whose " + pages.page(0).cell(0, 1) + " cell is empty is dropped";
    return text + ".";
}

// The operations of the editor, each one undo step.

bool GridTableEditor::set_cell(int direction, std::size_t row, std::size_t column,
                               std::string text) {
    TextGrid& grid = page(direction);
    // row is a data row, held at grid row row + 1. Column 0, a cell off the page and unchanged
    // text all return false and leave no undo step.
    if (column < 1 || column >= grid.columns() || row + 1 >= grid.rows()) return false;
    if (grid.cell(row + 1, column) == text) return false;
    // The state before the edit is what undo restores.
    std::any before = state();
    grid.set_cell(row + 1, column, std::move(text));
    changed("Edit cell", std::move(before));
    return true;
}

bool GridTableEditor::clear_cells(int direction, const CellRange& range) {
    TextGrid& grid = page(direction);
    std::any before = state();
    bool cleared = false;
    for (std::size_t r = range.first_row; r <= range.last_row && r + 1 < grid.rows(); ++r) {
        // Column 0 holds the row numbers and is never cleared, even when the range starts there;
        // rows and columns off the page are skipped.
        for (std::size_t c = std::max<std::size_t>(range.first_column, 1);
             c <= range.last_column && c < grid.columns(); ++c) {
            if (grid.cell(r + 1, c).empty()) continue;
            grid.set_cell(r + 1, c, {});
            cleared = true;
        }
    }
    // A range holding only empty cells leaves no undo step.
    if (cleared) changed("Clear cells", std::move(before));
    return cleared;
}

bool GridTableEditor::can_insert_row(int direction) const {
    const TextGrid& grid = page(direction);
    // Insertion needs the last data row free of data, since that row makes room for the new one. A
    // page with only its heading row never allows it.
    return grid.rows() > 1 && !row_has_data(grid, grid.rows() - 1);
}

bool GridTableEditor::insert_row(int direction, std::size_t row) {
    TextGrid& grid = page(direction);
    // row is a data row; a row past the last one is refused.
    if (row + 1 >= grid.rows() || !can_insert_row(direction)) return false;
    std::any before = state();
    // The empty last row comes round to the place of the new one.
    grid.rotate_rows(row + 1, grid.rows() - 1, grid.rows(), 1);
    changed("Insert row", std::move(before));
    return true;
}

bool GridTableEditor::delete_rows(int direction, std::size_t first, std::size_t count) {
    TextGrid& grid = page(direction);
    if (count == 0 || first + 1 >= grid.rows()) return false;
    // count is cut to the rows from first to the end: deleting 5 from data row 8 of a 10-row page
    // removes 2.
    count = std::min(count, grid.rows() - 1 - first);
    std::any before = state();
    grid.rotate_rows(first + 1, first + 1 + count, grid.rows(), 1);
    // The last count rows are emptied from column 1 on, and the row count of the page stays the
    // same.
    for (std::size_t r = grid.rows() - count; r < grid.rows(); ++r) {
        for (std::size_t c = 1; c < grid.columns(); ++c) grid.set_cell(r, c, {});
    }
    changed(count == 1 ? "Delete row" : "Delete rows", std::move(before));
    return true;
}

bool GridTableEditor::move_rows(int direction, std::size_t first, std::size_t count, bool up) {
    TextGrid& grid = page(direction);
    // data_rows is 0 for a grid without rows, so every move is then refused.
    const std::size_t data_rows = grid.rows() > 0 ? grid.rows() - 1 : 0;
    if (count == 0 || first + count > data_rows) return false;
    // The first row cannot go up and the last row cannot go down.
    if (up ? first == 0 : first + count == data_rows) return false;
    std::any before = state();
    if (up) {
        grid.rotate_rows(first, first + 1, first + count + 1, 1);
    } else {
        grid.rotate_rows(first + 1, first + count + 1, first + count + 2, 1);
    }
    changed(up ? "Move up" : "Move down", std::move(before));
    return true;
}

std::string GridTableEditor::copy_cells(int direction, const CellRange& range) const {
    const TextGrid& grid = page(direction);
    CellBlock block;
    // Unlike clearing, copying keeps column 0 when the range starts there, so the row numbers go
    // into the text. Cells off the page are left out.
    for (std::size_t r = range.first_row; r <= range.last_row && r + 1 < grid.rows(); ++r) {
        std::vector<std::string>& row = block.emplace_back();
        for (std::size_t c = range.first_column; c <= range.last_column && c < grid.columns();
             ++c) {
            row.push_back(grid.cell(r + 1, c));
        }
    }
    return tsv_text(block);
}

PasteSpill GridTableEditor::paste_spill(int direction, std::size_t row, std::size_t column,
                                        const std::string& text) const {
    const TextGrid& grid = page(direction);
    // Column 0 is never pasted into; a paste there starts at column 1.
    column = std::max<std::size_t>(column, 1);
    const CellBlock block = parse_tsv(text);
    // With 10 data rows (11 grid rows), a paste at row 8 has 2 rows free, so a 3-row block spills
    // 1.
    const std::size_t rows_free = row + 1 < grid.rows() ? grid.rows() - 1 - row : 0;
    const std::size_t columns_free = column < grid.columns() ? grid.columns() - column : 0;
    const std::size_t width = block_width(block);
    return {block.size() > rows_free ? block.size() - rows_free : 0,
            width > columns_free ? width - columns_free : 0};
}

bool GridTableEditor::paste(int direction, std::size_t row, std::size_t column,
                            const std::string& text, bool drop_spill) {
    // A paste that spills goes ahead only with drop_spill. Then the cells that fit are written and
    // the rest are dropped.
    if (paste_spill(direction, row, column, text).any() && !drop_spill) return false;
    TextGrid& grid = page(direction);
    column = std::max<std::size_t>(column, 1);
    const CellBlock block = parse_tsv(text);
    std::any before = state();
    bool pasted = false;
    for (std::size_t r = 0; r < block.size() && row + r + 1 < grid.rows(); ++r) {
        for (std::size_t f = 0; f < block[r].size() && column + f < grid.columns(); ++f) {
            // Unchanged cells are skipped, so pasting what is already there leaves no undo step.
            if (grid.cell(row + r + 1, column + f) == block[r][f]) continue;
            grid.set_cell(row + r + 1, column + f, block[r][f]);
            pasted = true;
        }
    }
    if (pasted) changed("Paste", std::move(before));
    return pasted;
}

std::optional<RecordPlace> GridTableEditor::find(const std::string& text,
                                                 const std::optional<RecordPlace>& after) const {
    // An empty search never matches, and neither does a table with no find positions.
    if (text.empty()) return std::nullopt;
    const std::string wanted = lower(text);
    const std::vector<std::size_t> fields = table().find_positions();
    if (fields.empty()) return std::nullopt;
    // Every cell Find looks at, numbered in the order it looks.
    const std::size_t rows = page(0).rows() - 1;
    // Cells are numbered page by page, then row by row, then field by field. With 10 rows and 3
    // fields, n = 37 is page 1, row 2, field 1.
    const std::size_t per_page = rows * fields.size();
    const std::size_t total = 2 * per_page;
    auto place_of = [&](std::size_t n) {
        const std::size_t in_page = n % per_page;
        return RecordPlace{static_cast<int>(n / per_page), in_page / fields.size(), std::nullopt,
                           table().attributes[fields[in_page % fields.size()]]};
    };
    std::size_t start = 0;
    if (after) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](std::size_t f) {
            return table().attributes[f] == after->field;
        });
        const std::size_t f = field == fields.end()
                                  ? fields.size() - 1
                                  : static_cast<std::size_t>(field - fields.begin());
        // The search starts at the cell after `after` and wraps from the last cell of page 1 to
        // the first of page 0. A field not among the find positions counts as the last one, so the
        // search moves on to the next row. The page and row are clamped into range.
        start = (static_cast<std::size_t>(std::clamp(after->page, 0, 1)) * per_page +
                 std::min(after->position, rows - 1) * fields.size() + f + 1) %
                total;
    }
    // Each cell is visited once, so the cell of `after` itself is checked last; matching is a
    // case-insensitive substring test.
    for (std::size_t i = 0; i < total; ++i) {
        const std::size_t n = (start + i) % total;
        const RecordPlace place = place_of(n);
        const std::string& cell =
            page(place.page).cell(place.position + 1, fields[(n % per_page) % fields.size()] + 1);
        if (!cell.empty() && lower(cell).find(wanted) != std::string::npos) return place;
    }
    return std::nullopt;
}

std::vector<OkQuestion> GridTableEditor::ok_questions(const std::filesystem::path& /*file*/) const {
    std::vector<OkQuestion> questions;
    // While left_out_ is above 0, OK first asks whether the records the load could not place may
    // be dropped.
    if (left_out_ > 0) {
        questions.push_back(
            OkQuestion{"drop_left_out", drop_question(table(), left_out_), {"Yes"}, "No", 0});
    }
    // The gaps question comes after the drop question, so a single OK can ask both.
    if (std::string gaps = gaps_question(*this); !gaps.empty()) {
        questions.push_back(
            OkQuestion{"close_gaps",
                       std::string(table().document) + " would not hold every filled row.\n" + gaps,
                       {"Close the gaps and save"},
                       "Go back"});
    }
    return questions;
}

Outcome GridTableEditor::apply_ok_answers(const std::filesystem::path& file,
                                          const OkAnswers& answers) {
    // Only the presence of the close_gaps answer is checked, not its value.
    if (answers.count("close_gaps") != 0) {
        std::any before = state();
        bool moved = false;
        for (int direction = 0; direction < 2; ++direction) {
            // The call comes before the ||, so both pages are closed even after the first one
            // moved rows.
            moved = close_page_gaps(*this, direction) || moved;
        }
        // Closing the gaps on both pages is one undo step, recorded only when something moved.
        if (moved) changed("Close the gaps", std::move(before));
    }
    return TableEditor::apply_ok_answers(file, answers);
}

}  // namespace fenwarp
