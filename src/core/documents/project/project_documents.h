#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/banks/file_digest.h"
#include "core/outcome.h"

namespace fenwarp {

struct TableDescription;

enum class DocumentState {
    Read,        // parsed; its records are in
    Missing,     // nothing at its path
    Unreadable,  // there, but not read: see `problem`
};

// A record as the document holds it: the texts of the table's attributes in
// the table's order, nothing for an attribute the record lacks.
struct RecordTexts {
    std::size_t number = 0;  // in the document, from 1
    std::vector<std::optional<std::string>> fields;
};

// One project document as it was read, once, for every user of the project.
struct DocumentTexts {
    std::string name;                         // "rpdodef.xml"
    const TableDescription* table = nullptr;  // nullptr for pargen.xml
    DocumentState state = DocumentState::Missing;
    // The SHA-256 of the bytes read, lowercase hexadecimal; empty when there
    // were none.
    std::string digest;
    // Why it is missing or unreadable.
    std::optional<Problem> problem;
    // A table's records, in document order.
    std::vector<RecordTexts> records;
    // pargen.xml: the texts of the root's child elements, in order, and
    // their names.
    std::vector<std::string> elements;
    std::vector<std::string> element_names;

    bool read() const { return state == DocumentState::Read; }
    Place place(std::size_t record, const std::string& field = {}) const {
        return Place{.document = name, .record = record, .field = field};
    }
    // The first record that lacks an attribute the table requires, as the
    // problem a reader reports for it; nothing when every record is whole.
    std::optional<Problem> first_incomplete() const;
};

// The six documents of a project folder, each read once.
struct ProjectDocuments {
    std::filesystem::path project_dir;
    std::vector<DocumentTexts> tables;  // in the order of the table catalogue
    DocumentTexts pargen;

    const DocumentTexts& table(const TableDescription& description) const;
    // The documents' names and digests, pargen.xml first and then the tables
    // in catalogue order; a missing or unreadable one has an empty digest.
    FileDigests digests() const;
};

// Reads one document: its bytes once, parsed by the rules every user of a
// project shares (a value of blanks only is kept as it is). `table` says
// which attributes a record's texts are gathered for; nullptr reads the
// element texts of pargen.xml.
DocumentTexts read_document(const std::filesystem::path& file, const std::string& name,
                            const TableDescription* table);

// Reads the six documents of the project folder.
ProjectDocuments read_project(const std::filesystem::path& project_dir);

}  // namespace fenwarp
