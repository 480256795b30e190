#include "core/documents/workbook/ods_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/workbook/cell_text.h"
#include "core/documents/workbook/sheet_builder.h"
#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/zip_archive.h"

namespace fenwarp {

namespace {

using std::string_view_literals::operator""sv;

// A cell's value, or why it is refused; nothing for an empty cell.
struct CellValue {
    std::string text;
    const char* refused = nullptr;
    std::string error_code;
};

// How deep spans in a paragraph and row groups in a table may nest: far
// beyond what a spreadsheet writes, far below what would exhaust the stack.
constexpr int nesting_limit = 64;

[[noreturn]] void too_deep() {
    throw WorkbookError("The workbook nests its content deeper than " +
                        std::to_string(nesting_limit) + " levels");
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of a paragraph as a spreadsheet shows it: runs of white space in
// the file are one space, and none at the paragraph's start; <text:s c="n"/>,
// <text:tab/> and <text:line-break/> stand for the spaces, tab and line break
// typed.
class ParagraphText {
  public:
    void add(pugi::xml_node node, int depth = 0) {
        if (depth > nesting_limit) too_deep();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                add_characters(child.value());
            } else if (child.type() == pugi::node_element) {
                add_element(child, depth);
            }
        }
    }

    // A space at the end is kept: LibreOffice writes the first of trailing
    // spaces as it stands.
    std::string take() {
        flush();
        return std::move(text_);
    }

  private:
    void add_characters(std::string_view characters) {
        for (char c : characters) {
            if (is_space(c)) {
                pending_space_ = !text_.empty() || kept_;
                continue;
            }
            flush();
            text_ += c;
        }
    }

    void add_element(pugi::xml_node element, int depth) {
        const std::string_view name = element.name();
        if (name == "text:s"sv) {
            flush();
            const unsigned count = element.attribute("text:c").as_uint(1);
            text_.append(std::min(count, 1024u), ' ');
            kept_ = true;
        } else if (name == "text:tab"sv) {
            flush();
            text_ += '\t';
            kept_ = true;
        } else if (name == "text:line-break"sv) {
            flush();
            text_ += '\n';
            kept_ = true;
        } else if (name != "office:annotation"sv && name != "text:note"sv) {
            add(element, depth + 1);
        }
    }

    void flush() {
        if (pending_space_) text_ += ' ';
        pending_space_ = false;
    }

    std::string text_;
    bool pending_space_ = false;
    bool kept_ = false;  // something other than a character was written
};

std::string cell_paragraphs(pugi::xml_node cell) {
    std::string text;
    bool first = true;
    for (pugi::xml_node p = cell.child("text:p"); p; p = p.next_sibling("text:p")) {
        ParagraphText paragraph;
        paragraph.add(p);
        if (!first) text += '\n';
        text += paragraph.take();
        first = false;
    }
    return text;
}

std::optional<CellValue> cell_value(pugi::xml_node cell) {
    const std::string_view type = cell.attribute("office:value-type").value();
    if (std::string_view(cell.attribute("calcext:value-type").value()) == "error"sv) {
        return CellValue{{}, "error", cell_paragraphs(cell)};
    }
    if (type.empty()) {
        if (cell.attribute("table:formula")) return CellValue{{}, refusal::formula, {}};
        return std::nullopt;
    }
    if (type == "string"sv) {
        if (pugi::xml_attribute value = cell.attribute("office:string-value")) {
            return CellValue{value.value(), nullptr, {}};
        }
        return CellValue{cell_paragraphs(cell), nullptr, {}};
    }
    if (type == "boolean"sv) {
        const std::string_view value = cell.attribute("office:boolean-value").value();
        return CellValue{value == "true"sv || value == "1"sv ? "1" : "0", nullptr, {}};
    }
    if (type == "date"sv || type == "time"sv) return CellValue{{}, refusal::date, {}};
    // float, percentage, currency
    const std::string_view value = cell.attribute("office:value").value();
    double number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size()) {
        return CellValue{cell_paragraphs(cell), nullptr, {}};
    }
    return CellValue{number_text(number), nullptr, {}};
}

// a + b, or the largest count when that would wrap: a repeat of any size only
// moves the place on, past every limit, never back to the top of the sheet.
std::uint64_t add_capped(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t repeat_of(pugi::xml_node node, const char* attribute) {
    return std::max<std::uint64_t>(node.attribute(attribute).as_ullong(1), 1);
}

// The cells of one row that hold a value, each with the columns it fills.
struct CellRun {
    std::uint64_t column;
    std::uint64_t repeat;
    CellValue value;
};

struct RowCells {
    std::vector<CellRun> runs;
    std::uint64_t end_column = 0;  // one past the last column with a value
    std::uint64_t cells = 0;       // cells with a value, repeats counted
    std::uint64_t bytes = 0;       // of their text
};

RowCells row_cells(pugi::xml_node row_node) {
    RowCells row;
    std::uint64_t column = 0;
    for (pugi::xml_node cell = row_node.first_child(); cell; cell = cell.next_sibling()) {
        const std::string_view name = cell.name();
        if (name != "table:table-cell"sv && name != "table:covered-table-cell"sv) continue;
        const std::uint64_t repeat = repeat_of(cell, "table:number-columns-repeated");
        if (std::optional<CellValue> value = cell_value(cell)) {
            row.cells = add_capped(row.cells, repeat);
            row.bytes = add_capped(row.bytes,
                                   value->text.size() * std::min<std::uint64_t>(repeat, 1u << 20));
            row.end_column = add_capped(column, repeat);
            row.runs.push_back({column, repeat, std::move(*value)});
        }
        column = add_capped(column, repeat);
    }
    return row;
}

class OdsFile {
  public:
    explicit OdsFile(const WorkbookFile& file)
        : label_(file.path.string()), zip_(file.bytes, label_) {}

    WorkbookData read() {
        pugi::xml_document content;
        const std::string bytes = zip_.read("content.xml");
        const pugi::xml_parse_result parsed = content.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        if (!parsed) {
            throw WorkbookError("Workbook " + label_ + " has a damaged part content.xml (" +
                                parsed.description() + ")");
        }
        const pugi::xml_node spreadsheet = content.child("office:document-content")
                                               .child("office:body")
                                               .child("office:spreadsheet");
        WorkbookData data;
        for (pugi::xml_node table = spreadsheet.child("table:table"); table;
             table = table.next_sibling("table:table")) {
            SheetBuilder sheet(table.attribute("table:name").value(), budget_);
            std::uint64_t row = 0;
            read_rows(table, sheet, row, 0);
            data.sheets.push_back(sheet.take());
        }
        return data;
    }

  private:
    // Rows stand in the table or in row groups, header rows and row blocks.
    // A row is read once; its cells are put in every row it is repeated to
    // only after the sheet's limits are seen to hold them all, so that a
    // small file cannot keep the reader busy expanding what it must refuse.
    void read_rows(pugi::xml_node parent, SheetBuilder& sheet, std::uint64_t& row, int depth) {
        if (depth > nesting_limit) too_deep();
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            const std::string_view name = child.name();
            if (name == "table:table-row"sv) {
                const std::uint64_t repeat = repeat_of(child, "table:number-rows-repeated");
                const RowCells cells = row_cells(child);
                if (!cells.runs.empty()) {
                    sheet.check_room(row, repeat, cells.end_column, cells.cells, cells.bytes);
                    for (std::uint64_t r = 0; r < repeat; ++r) put_row(sheet, row + r, cells);
                }
                row = add_capped(row, repeat);  // empty rows only move on
            } else if (name == "table:table-row-group"sv || name == "table:table-header-rows"sv ||
                       name == "table:table-rows"sv) {
                read_rows(child, sheet, row, depth + 1);
            }
        }
    }

    static void put_row(SheetBuilder& sheet, std::uint64_t row, const RowCells& cells) {
        for (const CellRun& run : cells.runs) {
            for (std::uint64_t c = 0; c < run.repeat; ++c)
                put(sheet, row, run.column + c, run.value);
        }
    }

    static void put(SheetBuilder& sheet, std::uint64_t row, std::uint64_t column,
                    const CellValue& value) {
        if (value.refused == nullptr) {
            sheet.put(row, column, value.text);
        } else if (std::string_view(value.refused) == "error"sv) {
            sheet.refuse(row, column, refusal::error(value.error_code));
        } else {
            sheet.refuse(row, column, value.refused);
        }
    }

    std::string label_;
    ZipArchive zip_;
    SheetBudget budget_;
};

}  // namespace

WorkbookData OdsReader::read(const WorkbookFile& file) const {
    return OdsFile(file).read();
}

}  // namespace fenwarp
