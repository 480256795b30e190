/*
 * Writes table records as an XML document. It first refuses any field holding a character XML 1.0
 * cannot hold, then builds a root of "row" elements and saves it under a project lock.
 */
#include "core/documents/table/table_writer.h"

#include <optional>

#include "core/documents/table/xml_characters.h"
#include "core/documents/xml_document.h"
#include "core/outcome.h"
#include "core/shell/project_lock.h"

namespace fenwarp {

void check_record_characters(const TableDescription& table, const TableRecord& record,
                             std::size_t number, const std::string& label) {
    for (std::size_t f = 0; f < record.size() && f < table.field_count(); ++f) {
        std::optional<char32_t> bad = forbidden_xml_character(record[f]);
        if (!bad) continue;
        const Place place{
            .document = table.document, .record = number, .field = table.attributes[f]};
        // With label "row 3 of sga" the message reads "row 3 of sga holds the character U+0001,
        // ...", and an empty label starts it at "holds". Only fields within both the record and
        // the table are checked.
        throw Failure(place, (label.empty() ? "" : label + " ") + "holds the character " +
                                 code_point_name(*bad) +
                                 ", which an XML document cannot hold; nothing was saved");
    }
}

void write_table_document(const TableDescription& table, const std::vector<TableRecord>& records,
                          const std::filesystem::path& file) {
    // Refused before anything is written: no XML parser reads such a
    // document back.
    for (std::size_t r = 0; r < records.size(); ++r) {
        check_record_characters(table, records[r], r + 1, "");
    }
    XmlDocument document;
    XmlElement root = document.create_root(table.base_name);
    for (const TableRecord& record : records) {
        XmlElement row = root.append_element("row");
        for (std::size_t f = 0; f < table.field_count(); ++f) {
            // A record shorter than the table gets empty attributes, and fields past the table's
            // count are not written.
            row.set_attribute(table.attributes[f].c_str(), f < record.size() ? record[f] : "");
        }
    }
    // The lock covers only the save, and a bare file name locks the current folder ".".
    const ProjectLock lock(file.parent_path().empty() ? "." : file.parent_path());
    document.save(file);
}

}  // namespace fenwarp
