#include "core/banks/bank_compiler.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/banks/bank_capacity.h"
#include "core/banks/parameter_block.h"
#include "core/banks/table_packer.h"
#include "core/documents/document_messages.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {
namespace {

// A table of a bank, packed; nothing when its document is missing.
using BankTable = std::pair<const TableDescription*, std::optional<PackedTable>>;

std::size_t bytes_of(const std::vector<BankTable>& tables) {
    std::size_t bytes = 0;
    for (const auto& [table, packed] : tables) bytes += packed ? packed->bytes() : 0;
    return bytes;
}

// Packs the bank's tables in their order; false when one stops the compile.
bool pack_bank(const ProjectDocuments& project, int bank, std::vector<BankTable>& tables,
               Outcome& outcome) {
    for (const TableDescription* table : tables_in_bank(bank)) {
        const DocumentTexts& document = project.table(*table);
        if (document.state == DocumentState::Missing) {
            Problem missing = *document.problem;
            missing.headline = table->packing.missing_message;
            outcome.warnings.push_back(std::move(missing));
            tables.emplace_back(table, std::nullopt);
            continue;
        }
        if (document.state == DocumentState::Unreadable) {
            Problem problem = *document.problem;
            problem.headline = document_messages::read_error;
            outcome.errors.push_back(std::move(problem));
            return false;
        }
        std::optional<PackedTable> packed = pack_table(document, outcome);
        if (!packed) return false;
        tables.emplace_back(table, std::move(packed));
    }
    return true;
}

// Tables that pass their room would overwrite the next bank's bytes or the
// parameter block: the compile stops instead.
bool fits(const BankUse& use, Outcome& outcome) {
    if (use.fits()) return true;
    outcome.errors.push_back({Place{}, "Bank " + std::to_string(use.bank) +
                                           " too small: the tables need " +
                                           std::to_string(use.needed) + " bytes, " +
                                           std::to_string(use.available) + " bytes available"});
    return false;
}

// The tables back to back from the bank's start. A missing document is an
// empty table at its place, or an entry all zero where its table says so.
void place_bank(const std::vector<BankTable>& tables, BankImages::Bank& bank,
                TableDirectory& directory) {
    std::size_t start = 0;
    for (const auto& [table, packed] : tables) {
        if (packed) {
            directory[*table] = place_table(*packed, bank, start);
            start += packed->bytes();
        } else if (!table->packing.missing_entry_zero) {
            const auto at = static_cast<std::uint16_t>(start);
            directory[*table] = TableEntry{at, 0, at, 0};
        }
    }
}

bool compile_bank(const ProjectDocuments& project, int bank, BankImages& images,
                  CompileOutcome& compiled) {
    std::vector<BankTable> tables;
    if (!pack_bank(project, bank, tables, compiled.outcome)) return false;
    if (!fits({bank, bytes_of(tables), bank_room(bank)}, compiled.outcome)) return false;
    place_bank(tables, images.bank(bank), compiled.directory);
    return true;
}

}  // namespace

CompileOutcome compile_banks(const ProjectDocuments& project, BankImages& images) {
    // Nothing of an earlier compile may reach this project's device.
    images.clear();
    CompileOutcome compiled;
    compiled.documents = project.digests();
    for (int bank : {1, 2}) {
        if (!compile_bank(project, bank, images, compiled)) return compiled;
    }
    // Without communication parameters and directory the banks must not reach a device.
    std::optional<CommParameters> parameters = comm_parameters(project.pargen, compiled.outcome);
    if (!parameters) return compiled;
    write_parameter_block(images.bank(2), *parameters, compiled.directory);
    compiled.outcome.done = true;
    return compiled;
}

}  // namespace fenwarp
