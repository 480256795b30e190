/*
 * Reads compiled banks back into tables. The parameter block of bank 2 is read first, because its
 * directory places every table. Each table in packing order is then read from its bank as two
 * groups of records, field by field at its packing widths. Before any byte is read, each group's
 * offset and count are checked against the bank's table room, so a damaged directory throws Error
 * naming the table and nothing is read past a bank's end.
 */
#include "core/banks/bank_decoder.h"

#include <string>

#include "core/banks/bank_bytes.h"
#include "core/banks/bank_capacity.h"
#include "core/documents/table/table_catalogue.h"
#include "core/error.h"

namespace fenwarp {
namespace {

[[noreturn]] void bad_entry(const TableDescription& table, const std::string& reason) {
    throw Error(std::string("Table directory: ") + table.document + " " + reason);
}

// The group of `count` records at `offset` must lie within the table's room;
// computed wide, so no 16-bit value can wrap past the check.
void check_group(const TableDescription& table, const char* group, std::size_t offset,
                 std::size_t count) {
    const std::size_t size = table.record_size();
    const int bank = table.packing.bank;
    const std::size_t bank_end = bank_room(bank);
    // An offset equal to bank_end passes here, but only a count of zero can then pass the next
    // check.
    if (offset > bank_end) {
        bad_entry(table, std::string("places its ") + group + " at offset " +
                             std::to_string(offset) + ", outside bank " + std::to_string(bank) +
                             " (tables end at " + std::to_string(bank_end) + ")");
    }
    // The room is divided by the record size rather than multiplying count by size, so the product
    // never overflows. Example: bank_end 1000, offset 900, record size 8 leaves room for 12
    // records, so a count of 13 throws.
    if (count > (bank_end - offset) / size) {
        bad_entry(table, std::string("counts ") + std::to_string(count) + " records in its " +
                             group + " at offset " + std::to_string(offset) + ", but bank " +
                             std::to_string(bank) + " has room for " +
                             std::to_string((bank_end - offset) / size));
    }
}

void read_group(DecodedTable& decoded, const BankImages::Bank& bank, std::size_t offset,
                std::size_t count) {
    const std::vector<std::size_t>& widths = decoded.description().packing.widths;
    // The offset was checked against this bank's table room before this call, so the walk stays
    // inside the bank.
    const std::uint8_t* at = bank.data() + offset;
    for (std::size_t r = 0; r < count; ++r) {
        std::vector<std::uint16_t>& values = decoded.records.emplace_back();
        values.reserve(widths.size());
        for (std::size_t width : widths) {
            // Each field takes `width` bytes, and the pointer moves on by the same width, so a
            // record spans the sum of the widths.
            values.push_back(get_bytes(at, width));
            at += width;
        }
    }
}

DecodedTable decode_table(const TableDescription& table, const BankImages& images,
                          const TableDirectory& directory) {
    // The records start empty, and both groups are appended to them in turn.
    DecodedTable decoded{&table, directory[table], {}};
    const TableEntry& entry = decoded.entry;
    check_group(table, "first group", entry.start, entry.first_count);
    check_group(table, "second group", entry.second_offset, entry.second_count);
    // The two counts are added in std::size_t so that the total is computed in full width.
    decoded.records.reserve(std::size_t{entry.first_count} + entry.second_count);
    const BankImages::Bank& bank = images.bank(table.packing.bank);
    // The first group is read before the second, which gives the record order that DecodedTable
    // promises.
    read_group(decoded, bank, entry.start, entry.first_count);
    read_group(decoded, bank, entry.second_offset, entry.second_count);
    return decoded;
}

}  // namespace

DecodedBanks decode_banks(const BankImages& images) {
    DecodedBanks decoded;
    decoded.block = read_parameter_block(images.bank(2));
    for (const TableDescription* table : packing_order()) {
        decoded.tables.push_back(decode_table(*table, images, decoded.block.directory));
    }
    return decoded;
}

}  // namespace fenwarp
