#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/check/field_value.h"
#include "core/check/finding.h"
#include "core/documents/project/project_documents.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_record.h"

namespace fenwarp {

// A record of a table document and where its dialog shows it.
struct CheckedRecord {
    TableRecord fields;
    std::size_t number = 0;    // in the document, from 1
    int page = 0;              // the dialog's page (tab), from 0
    std::size_t position = 0;  // on that page (or under its item), in document order, from 0
};

// A table document's records as the check sees them.
struct CheckedTable {
    const TableDescription* table = nullptr;
    // None when the document is missing or unreadable; up to the first record
    // that lacks an attribute.
    std::vector<CheckedRecord> records;

    FieldValue value(const CheckedRecord& record, std::string_view attribute) const;
    const std::string& text(const CheckedRecord& record, std::string_view attribute) const;
};

// The six documents of a project, as the rules see them.
struct CheckedProject {
    std::vector<CheckedTable> tables;  // in the order of the table catalogue
    // The element texts of pargen.xml, by position; nothing when it was not read.
    std::optional<std::vector<std::string>> pargen;

    const CheckedTable& table(const TableDescription& description) const;
};

// The project's documents as the rules see them. What keeps a document or a
// record from them (missing, unreadable, an attribute missing) goes to
// `findings`, named as every reader names it.
CheckedProject checked_project(const ProjectDocuments& project, std::vector<Finding>& findings);

}  // namespace fenwarp
