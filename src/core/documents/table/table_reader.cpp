#include "core/documents/table/table_reader.h"

#include <system_error>

#include "core/documents/xml_document.h"

namespace fenwarp {

namespace {

TableRecord read_record(const TableDescription& table, const XmlElement& element,
                        std::size_t number) {
    TableRecord record(table.field_count());
    for (std::size_t f = 0; f < table.field_count(); ++f) {
        const char* name = table.attributes[f].c_str();
        if (element.has_attribute(name)) {
            record[f] = element.attribute(name);
        } else if (!table.is_optional(name)) {
            throw XmlReadError(std::string(table.document) + ": record " + std::to_string(number) +
                               " has no attribute " + name);
        }
    }
    return record;
}

}  // namespace

DocumentState read_table_document(
    const TableDescription& table, const std::filesystem::path& file,
    const std::function<void(std::size_t number, TableRecord&& record)>& take) {
    // Only a document that is not there is missing: a FIFO or a folder in its
    // place is an unreadable document, not an empty table.
    std::error_code ec;
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
        return DocumentState::Missing;
    }
    XmlDocument document = XmlDocument::load(file);
    std::size_t number = 0;
    for (const XmlElement& element : document.root().children()) {
        ++number;
        take(number, read_record(table, element, number));
    }
    return DocumentState::Read;
}

}  // namespace fenwarp
