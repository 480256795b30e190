/*
 * Builds the text listing of decoded banks: the parameter block, then the table directory, then
 * every table's records split into their two groups. record_text gives one record as
 * attribute=value pairs, with values formatted by field_text.
 */
#include "core/banks/decoded_listing.h"

#include "core/banks/decoded_text.h"
#include "core/documents/pargen/pargen_editor.h"

namespace fenwarp {
namespace {

void append_parameters(std::string& out, const CommParameters& parameters) {
    out += "Parameter block (pargen.xml):\n";
    const std::array<std::string, 9> texts = parameter_texts(parameters);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // element_names and texts share the pargen element order, so each name lines up with its
        // value.
        out += std::string("  ") + PargenEditor::element_names[i] + " " + texts[i] + "\n";
    }
}

void append_directory(std::string& out, const DecodedBanks& banks) {
    out += "Table directory:\n";
    for (const DecodedTable& table : banks.tables) {
        const TableEntry& e = table.entry;
        out += std::string("  ") + table.description().document + " (bank " +
               std::to_string(table.bank()) + "): start " + std::to_string(e.start) +
               ", first group " + std::to_string(e.first_count) + ", second group " +
               std::to_string(e.second_count) + " at " + std::to_string(e.second_offset) + "\n";
    }
}

void append_records(std::string& out, const DecodedTable& table) {
    const std::size_t count = table.records.size();
    out += std::string(table.description().document) + ": " + std::to_string(count) +
           (count == 1 ? " record\n" : " records\n");
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        // The first heading is skipped when the first group is empty, so a table of only
        // second-group records opens with the second heading.
        if (r == 0 && table.entry.first_count > 0) out += "  first group:\n";
        // When first_count equals the record count, no second heading appears.
        if (r == table.entry.first_count) out += "  second group:\n";
        out += "  " + std::to_string(r + 1) + ": " + record_text(table, r) + "\n";
    }
}

}  // namespace

std::string record_text(const DecodedTable& table, std::size_t record) {
    const TableDescription& description = table.description();
    const std::vector<std::size_t>& widths = description.packing.widths;
    std::string text;
    // Only the packed fields are shown; attributes past widths.size() are left out.
    for (std::size_t f = 0; f < widths.size(); ++f) {
        if (f > 0) text += ' ';
        text += description.attributes[f] + "=" + field_text(widths[f], table.records[record][f]);
    }
    return text;
}

std::string decoded_listing(const DecodedBanks& banks) {
    std::string out;
    append_parameters(out, banks.block.parameters);
    append_directory(out, banks);
    for (const DecodedTable& table : banks.tables) append_records(out, table);
    return out;
}

}  // namespace fenwarp
