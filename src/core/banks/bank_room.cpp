#include "core/banks/bank_room.h"

#include "core/banks/table_packer.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {
namespace {

// The bytes a document's records take in the bank; a document the packing
// stops in takes none, as in the check's figures.
std::size_t packed_bytes(const DocumentTexts& document) {
    if (!document.read()) return 0;
    Outcome unreported;  // the packing's own problems are the compile's to report
    const std::optional<PackedTable> packed = pack_table(document, unreported);
    return packed ? packed->bytes() : 0;
}

}  // namespace

BankRoom::BankRoom(const TableDescription& table, const std::filesystem::path& project_dir)
    : table_(&table) {
    for (const TableDescription* other : tables_in_bank(table.packing.bank)) {
        if (other == &table) continue;
        others_ +=
            packed_bytes(read_document(project_dir / other->document, other->document, other));
    }
}

std::optional<BankUse> BankRoom::with(const std::vector<TableRecord>& records) const {
    // The records as a read of the saved document would give them.
    DocumentTexts document;
    document.name = table_->document;
    document.table = table_;
    document.state = DocumentState::Read;
    document.records.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        RecordTexts texts{i + 1, {}};
        texts.fields.assign(records[i].begin(), records[i].end());
        texts.fields.resize(table_->field_count());
        document.records.push_back(std::move(texts));
    }
    Outcome unreported;
    const std::optional<PackedTable> packed = pack_table(document, unreported);
    if (!packed) return std::nullopt;
    return BankUse{table_->packing.bank, others_ + packed->bytes(),
                   bank_room(table_->packing.bank)};
}

}  // namespace fenwarp
