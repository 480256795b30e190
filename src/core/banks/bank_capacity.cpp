/*
 * Estimates how full banks 1 and 2 would be by packing each readable table document of the
 * project, as the compile packs it, and summing the bytes against the room bank_room gives each
 * bank.
 */
#include "core/banks/bank_capacity.h"

#include <optional>

#include "core/banks/parameter_block.h"
#include "core/banks/table_packer.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {

double BankUse::margin() const {
    // A bank with no room gets 0 rather than a division by zero. Otherwise, for example, 1000
    // available and 1200 needed gives -0.2.
    if (available == 0) return 0.0;
    return (static_cast<double>(available) - static_cast<double>(needed)) /
           static_cast<double>(available);
}

std::size_t bank_room(int bank) {
    // Any bank number other than 1 gets the room up to the parameter block.
    return bank == 1 ? BankImages::bank_size : parameter_block_offset;
}

std::array<BankUse, 2> bank_use(const ProjectDocuments& project) {
    std::array<BankUse, 2> use{BankUse{1, 0, bank_room(1)}, BankUse{2, 0, bank_room(2)}};
    for (BankUse& bank : use) {
        for (const TableDescription* table : tables_in_bank(bank.bank)) {
            const DocumentTexts& document = project.table(*table);
            // A missing or unreadable document adds no bytes. A table whose packing stops also
            // adds none, because packed is then empty.
            if (!document.read()) continue;
            // The packing's own problems are the compile's to report.
            Outcome unreported;
            const std::optional<PackedTable> packed = pack_table(document, unreported);
            bank.needed += packed ? packed->bytes() : 0;
        }
    }
    return use;
}

}  // namespace fenwarp
