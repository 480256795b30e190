#pragma once

#include <array>
#include <cstddef>

#include "core/documents/project/project_documents.h"

namespace fenwarp {

// The room a bank has for its tables and the bytes the project's tables take
// there. Bank 1 holds the SDO and stored PDO tables up to its end; bank 2 the
// EMCY, EMCY word and PDO tables up to the parameter block.
struct BankUse {
    int bank = 0;
    std::size_t needed = 0;
    std::size_t available = 0;

    bool fits() const { return needed <= available; }
    // The room left, as a fraction of the room there is; negative when over.
    double margin() const;
};

// The room for tables in bank 1 or 2.
std::size_t bank_room(int bank);

// The bytes the tables of the project take in banks 1 and 2, packed as the
// compile packs them; a missing or unreadable document, or one the packing
// stops in, takes none.
std::array<BankUse, 2> bank_use(const ProjectDocuments& project);

}  // namespace fenwarp
