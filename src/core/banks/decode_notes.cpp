/*
 * Lists where decoded banks differ from what a compile of the same records would write.
 * decode_notes walks the tables in decoded order, keeping per bank the offset where the next table
 * would start, and notes a table placed elsewhere; note_records then flags records in the wrong
 * group for their direction and records whose key field is 0.
 */
#include "core/banks/decode_notes.h"

#include <map>

namespace fenwarp {
namespace {

std::string record_name(const DecodedTable& table, std::size_t r) {
    return std::string(table.description().document) + " record " + std::to_string(r + 1);
}

void note_records(const DecodedTable& table, std::vector<std::string>& notes) {
    const TableDescription& description = table.description();
    const BankPacking& packing = description.packing;
    for (std::size_t r = 0; r < table.records.size(); ++r) {
        const std::vector<std::uint16_t>& values = table.records[r];
        const bool in_first = r < table.entry.first_count;
        // A record belongs in the first group when the page of its direction field is the
        // packing's first group page.
        const int page = description.pages.page_of(values[description.direction_field]);
        if ((page == packing.first_group_page) != in_first) {
            notes.push_back(record_name(table, r) + " lies in the " +
                            (in_first ? "first" : "second") + " group, but its " +
                            description.attributes[description.direction_field] +
                            " names the other: a compile moves it");
        }
        if (packing.key_field && values[*packing.key_field] == 0) {
            notes.push_back(record_name(table, r) + " has " +
                            description.attributes[*packing.key_field] +
                            " 0: a compile leaves it out");
        }
    }
}

}  // namespace

std::vector<std::string> decode_notes(const DecodedBanks& banks) {
    std::vector<std::string> notes;
    std::map<int, std::size_t> position;  // where the compile puts the bank's next table
    for (const DecodedTable& table : banks.tables) {
        const TableEntry& e = table.entry;
        const std::size_t size = table.description().record_size();
        // operator[] starts a bank's position at 0 the first time that bank is seen.
        std::size_t& at = position[table.bank()];
        const std::size_t count = table.records.size();
        // Example: start 100, record size 8 and first_count 3 give an expected second offset of
        // 124.
        const std::size_t second = std::size_t{e.start} + size * e.first_count;
        // An empty table has no place the gateway reads.
        if (count > 0 && (e.start != at || (e.second_count > 0 && e.second_offset != second))) {
            notes.push_back(std::string(table.description().document) +
                            " is not where a compile puts it (start " + std::to_string(at) +
                            ", second group right after the first)");
        }
        // Both groups together, so the next table in the same bank is expected right after them.
        at += size * count;
        note_records(table, notes);
    }
    return notes;
}

}  // namespace fenwarp
