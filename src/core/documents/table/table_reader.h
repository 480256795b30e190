#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

#include "core/documents/project/project_documents.h"
#include "core/documents/table/table_description.h"
#include "core/documents/table/table_record.h"

namespace fenwarp {

// Reads the table document record by record, in document order, handing each
// to `take` with its number (from 1); an attribute the table marks optional
// and the record lacks is taken as empty. Returns Missing, and reads nothing,
// when nothing is there. Throws Failure for a document that is no regular
// file, cannot be opened or does not parse, and for the first record that
// lacks an attribute, naming the document, record and attribute; `take` may
// throw too. The records taken before a failure stay taken.
DocumentState read_table_document(
    const TableDescription& table, const std::filesystem::path& file,
    const std::function<void(std::size_t number, TableRecord&& record)>& take);

// The same over a document read already.
void take_table_records(const DocumentTexts& document,
                        const std::function<void(std::size_t number, TableRecord&& record)>& take);

}  // namespace fenwarp
