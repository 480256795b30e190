#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwarp {

class TableEditor;

// Which page (tab) of its dialog a record belongs to, by the direction bit
// of its direction field's converted value.
struct PageRule {
    std::uint16_t mask;
    bool first_page_when_set;  // page 0 holds the records with the bit set

    int page_of(std::uint16_t code) const {
        return ((code & mask) != 0) == first_page_when_set ? 0 : 1;
    }
};

// Records listed under an item of their page rather than on the page itself:
// a stored entry under its PDO, the item at (field value & mask) - 1.
struct Nesting {
    std::size_t field;
    std::uint16_t mask;
};

// How the compile packs the table's records and where the gateway finds them.
struct BankPacking {
    // Widths in bytes of the first widths.size() attributes, which are packed
    // in this order; the others are not packed.
    std::vector<std::size_t> widths;
    int bank;              // 1 or 2
    std::size_t place;     // the table's turn within its bank, from 0
    std::size_t slot;      // its entry in the table directory, in the gateway's order
    int first_group_page;  // the page whose records form the bank's first group
    // A record whose key converts to 0 is no entry for the gateway.
    std::optional<std::size_t> key_field;
    // A record whose first field is the empty text is no entry either.
    bool skip_when_first_empty;
    const char* missing_message;  // the compile's message when the document is not there
    // A missing document leaves the table's directory entry all zero instead
    // of an empty table at its place, as the gateway has always been given.
    bool missing_entry_zero = false;
    const char* name;  // in listings: "SDO", "stored PDO"
};

// One table document, described once: everything that names its document,
// sheet, CSV file, attributes and columns takes the names from here.
struct TableDescription {
    // Root element, sheet and CSV file name.
    const char* base_name;
    // The document's file name in the project folder: base name + ".xml".
    const char* document;
    // The fields of a record in document order, which is also the column order
    // of the sheet and of the CSV file.
    std::vector<std::string> attributes;
    // What the CSV export writes on a page's heading line for each field (the
    // direction field's place holds the direction code instead). Tables
    // without heading lines repeat the attribute names.
    std::vector<std::string> headings;
    // The field holding the direction code, in the document and in the sheet.
    std::size_t direction_field;
    // Attributes a reader takes as empty when a record lacks them.
    std::vector<std::string> optional;
    // The CSV export writes whole grid pages: empty rows and a heading line
    // that carry the page's direction code. Such rows in a sheet are skipped
    // whatever the direction field holds; in the other tables a blank or
    // heading record is blank or a heading in every field.
    bool pages_in_export = false;
    // Records of one direction a page holds, on load, import and save; 0
    // where the table sets no limit.
    std::size_t page_records = 0;
    // The heading row of the .xlsx export where a sheet column holds something
    // else than the document's attribute of that place (rpdodef's third
    // column holds the direction-and-translate code, not en_bypass); empty:
    // the attribute names.
    std::vector<std::string> sheet_headings = {};
    // The dialog's pages: which records each holds, their captions, and the
    // object names of the grid or list that shows each.
    PageRule pages = {0x01, false};
    std::array<const char*, 2> page_captions = {"Can0", "Can1"};
    std::array<const char*, 2> page_views = {"", ""};
    std::optional<Nesting> nesting = std::nullopt;
    // How the dialog names a record: "N° 3", "W0", "PDO 2, Sdo1".
    std::string (*record_label)(const TableDescription& table,
                                const std::vector<std::string>& fields,
                                std::size_t position) = nullptr;
    const char* dialog = "";          // the dialog's object name
    const char* dialog_caption = "";  // its title
    BankPacking packing = {};
    // A new editor of the table, in the state its dialog starts in.
    std::unique_ptr<TableEditor> (*make_editor)() = nullptr;
    // For each field, in attribute order: what it holds and its range, as a
    // column heading's or a field's tooltip tells the user.
    std::vector<std::string> hints = {};
    // The fields Find looks in: the table's index, COB-ID, node ID and
    // mnemonic fields.
    std::vector<std::string> find_fields = {};

    std::size_t field_count() const { return attributes.size(); }
    const std::vector<std::string>& sheet_heading_row() const {
        return sheet_headings.empty() ? attributes : sheet_headings;
    }
    // The position of an attribute; throws Error for a name the table lacks.
    std::size_t field_of(std::string_view attribute) const;
    bool is_optional(std::string_view attribute) const;
    // What the field holds and its range; empty for a name the table lacks.
    const std::string& hint(std::string_view attribute) const;
    // The positions of the fields Find looks in, in attribute order.
    std::vector<std::size_t> find_positions() const;
    // The record's page, from its direction field's text (an unconvertible
    // text counts as 0xFFFF, as the compile packs it).
    int page_of(const std::vector<std::string>& fields) const;
    // For a table that nests its records: the position, from 1, of the item
    // the record is listed under (0: none), by the same conversion.
    int item_of(const std::vector<std::string>& fields) const;
    // The record's label as its dialog shows it.
    std::string label(const std::vector<std::string>& fields, std::size_t position) const {
        return record_label(*this, fields, position);
    }
    std::size_t record_size() const;
};

}  // namespace fenwarp
