/*
 * Reads each project document once into a DocumentTexts. read_project reads pargen.xml and then
 * one document for each catalogue table, each through read_document. read_document opens the file
 * and records a missing or unreadable one with its Problem. Otherwise it hashes the bytes read,
 * parses them with pugixml and hands the root to gather. gather numbers the root's element
 * children from 1; for a table document it turns each into a RecordTexts through record_texts, and
 * for pargen.xml it keeps each child's text and name. first_incomplete and ProjectDocuments::table
 * later look through what was gathered.
 */
#include "core/documents/project/project_documents.h"

#include <pugixml.hpp>

#include "core/documents/reading_problems.h"
#include "core/documents/table/table_catalogue.h"
#include "core/input_file.h"
#include "core/sha256.h"
#include "core/shell/project_context.h"
#include "core/text/text_position.h"

namespace fenwarp {
namespace {

// Empties records, elements and names so that no reader sees content beside a problem. The digest
// is left as it is, so after a parse failure it still names the bytes that were read.
DocumentTexts unreadable(DocumentTexts document, Problem problem) {
    document.state = DocumentState::Unreadable;
    document.problem = std::move(problem);
    document.records.clear();
    document.elements.clear();
    document.element_names.clear();
    return document;
}

RecordTexts record_texts(const pugi::xml_node& element, const TableDescription& table,
                         std::size_t number) {
    // Fields follow table.attributes one for one, so fields[f] always belongs to attributes[f]. An
    // attribute that is present but empty gives an empty string, not nullopt.
    RecordTexts record{number, {}};
    record.fields.reserve(table.field_count());
    for (const std::string& name : table.attributes) {
        const pugi::xml_attribute attribute = element.attribute(name.c_str());
        if (attribute) {
            record.fields.emplace_back(attribute.value());
        } else {
            record.fields.emplace_back(std::nullopt);
        }
    }
    return record;
}

void gather(const pugi::xml_node& root, DocumentTexts& document) {
    std::size_t number = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        // Comments, text and processing instructions are skipped without advancing the number, so
        // the third element is record 3 even when comments come before it.
        if (child.type() != pugi::node_element) continue;
        ++number;
        if (document.table) {
            document.records.push_back(record_texts(child, *document.table, number));
        } else {
            document.elements.emplace_back(child.text().get());
            document.element_names.emplace_back(child.name());
        }
    }
}

}  // namespace

// Scans records in document order and fields in attribute order, and returns the first absent
// field the table does not mark optional. For example, record 2 lacking a required "cobid" gives a
// problem at record 2, field cobid. pargen.xml, which has no table, never has one.
std::optional<Problem> DocumentTexts::first_incomplete() const {
    if (!table) return std::nullopt;
    for (const RecordTexts& record : records) {
        for (std::size_t f = 0; f < record.fields.size(); ++f) {
            const std::string& attribute = table->attributes[f];
            if (!record.fields[f] && !table->is_optional(attribute)) {
                return reading::missing_attribute(name, record.number, attribute);
            }
        }
    }
    return std::nullopt;
}

const DocumentTexts& ProjectDocuments::table(const TableDescription& description) const {
    for (const DocumentTexts& document : tables) {
        // Matches by pointer identity, not by name, so the description must be the catalogue's own
        // instance; with no match it throws Error.
        if (document.table == &description) return document;
    }
    throw Error(std::string("no document of table ") + description.base_name);
}

FileDigests ProjectDocuments::digests() const {
    // pargen.xml comes first, then the tables in stored order. A document that never got past
    // opening has an empty digest, because the hash is only taken after a successful read.
    FileDigests digests{{pargen.name, pargen.digest}};
    for (const DocumentTexts& document : tables)
        digests.push_back({document.name, document.digest});
    return digests;
}

DocumentTexts read_document(const std::filesystem::path& file, const std::string& name,
                            const TableDescription* table) {
    DocumentTexts document;
    document.name = name;
    document.table = table;
    InputFile input(file);
    switch (input.status()) {
        case InputFile::Status::Missing:
            // A missing document keeps its default state Missing and gets only a problem; it does
            // not go through unreadable.
            document.problem = reading::missing_document(name);
            return document;
        case InputFile::Status::NotRegular:
            return unreadable(std::move(document), reading::not_regular(name));
        case InputFile::Status::Unreadable:
            return unreadable(std::move(document), reading::cannot_open(name, input.problem()));
        case InputFile::Status::Open:
            break;
    }
    std::string text;
    try {
        // read_all throws Error, for example past the document size limit; its message becomes the
        // unreadable problem.
        text = input.read_all(input_limits::document);
    } catch (const Error& e) {
        return unreadable(std::move(document), Problem{Place{name}, e.what()});
    }
    document.digest = sha256_hex(text);
    pugi::xml_document parsed;
    // A value of blanks only must reach the conversion, which refuses it; the
    // default parse would drop it and the field would silently become 0xFFFF.
    const pugi::xml_parse_result result = parsed.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        // The parser reports a byte offset, which is turned into the line and column that
        // unparsable expects.
        const TextPosition at = text_position(text, static_cast<std::size_t>(result.offset));
        return unreadable(std::move(document),
                          reading::unparsable(name, at.line, at.column, result.description()));
    }
    const pugi::xml_node root = parsed.document_element();
    if (!root) return unreadable(std::move(document), reading::no_root(name));
    // The state is set before gather, so a parsed document with no element children is still Read,
    // with no records.
    document.state = DocumentState::Read;
    gather(root, document);
    return document;
}

ProjectDocuments read_project(const std::filesystem::path& project_dir) {
    ProjectDocuments project;
    project.project_dir = project_dir;
    project.pargen =
        read_document(join_path(project_dir, pargen_document_name), pargen_document_name, nullptr);
    // One document per catalogue entry, pushed in catalogue order, so tables[i] matches the
    // catalogue's i-th table.
    for (const TableDescription* table : table_catalogue()) {
        project.tables.push_back(
            read_document(join_path(project_dir, table->document), table->document, table));
    }
    return project;
}

}  // namespace fenwarp
