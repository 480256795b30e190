/*
 * Converts cell blocks to and from tab-separated clipboard text. tsv_text() quotes only the fields
 * that need it, and parse_tsv() reads quoted and plain fields back, keeping each row's own length.
 */
#include "core/documents/table/tsv_text.h"

namespace fenwarp {

namespace {

void put_field(std::string& out, const std::string& field) {
    // For example, a"b becomes "a""b", while text without a tab, CR, LF or quote is written bare.
    if (field.find_first_of("\t\r\n\"") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string tsv_text(const CellBlock& block) {
    std::string out;
    for (const std::vector<std::string>& row : block) {
        for (std::size_t f = 0; f < row.size(); ++f) {
            if (f > 0) out += '\t';
            put_field(out, row[f]);
        }
        // Every row ends in "\n", the last one too, so an empty block gives "" and a row with no
        // fields gives "\n".
        out += '\n';
    }
    return out;
}

CellBlock parse_tsv(std::string_view text) {
    CellBlock block;
    std::vector<std::string> row;
    std::string field;
    bool row_open = false;  // something of the current row has been read
    std::size_t i = 0;
    auto end_field = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    auto end_row = [&] {
        end_field();
        block.push_back(std::move(row));
        row.clear();
        row_open = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        // Only a quote at the start of a field opens a quoted field; a quote later on is plain
        // text.
        if (c == '"' && field.empty()) {
            // A quoted field: up to the quote that is not doubled.
            std::size_t j = i + 1;
            std::string quoted;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == '"') {
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        quoted += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                quoted += text[j++];
            }
            if (closed) {
                field = std::move(quoted);
                row_open = true;
                i = j;
                // Anything up to the next tab or line end belongs to the field.
                while (i < text.size() && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') {
                    // For example, "ab"c reads as abc. The tab or line end that stops this loop is
                    // left for the loop below.
                    field += text[i++];
                }
                continue;
            }
            // A quote never closed is text as it stands.
        }
        row_open = true;
        if (c == '\t') {
            end_field();
        } else if (c == '\n') {
            end_row();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            end_row();
            ++i;
        } else {
            field += c;
        }
        ++i;
    }
    // Text that ends without a line end still closes its last row. "a\tb\n" gives one row {a, b},
    // and "a\t" gives {a, ""}.
    if (row_open) end_row();
    return block;
}

}  // namespace fenwarp
