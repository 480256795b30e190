#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/banks/bank_capacity.h"
#include "core/documents/table/table_description.h"
#include "core/documents/table/table_record.h"

namespace fenwarp {

// The room a table's bank has left while the table is being edited: the
// records the editor holds now, packed as the compile packs them, plus the
// other tables of the same bank as the project folder holds them. With the
// editor holding what its document holds, the figures are the ones the check
// prints for the bank.
class BankRoom {
  public:
    // Reads the other tables of the table's bank from the project folder, once:
    // they do not change while the table's dialog is open.
    BankRoom(const TableDescription& table, const std::filesystem::path& project_dir);

    // The bank's use with the table holding `records`, in document order;
    // nothing when they do not pack (a record lacks a packed field).
    std::optional<BankUse> with(const std::vector<TableRecord>& records) const;

    int bank() const { return table_->packing.bank; }

  private:
    const TableDescription* table_;
    std::size_t others_ = 0;  // the bytes the bank's other tables take
};

}  // namespace fenwarp
