/*
 * Turns a parsed table document into TableRecords, each with the table's field count, and hands
 * them to a callback in document order.
 */
#include "core/documents/table/table_reader.h"

#include "core/documents/reading_problems.h"

namespace fenwarp {

void take_table_records(const DocumentTexts& document,
                        const std::function<void(std::size_t number, TableRecord&& record)>& take) {
    if (document.state == DocumentState::Unreadable) throw Failure(*document.problem);
    const TableDescription& table = *document.table;
    for (const RecordTexts& texts : document.records) {
        TableRecord record(table.field_count());
        for (std::size_t f = 0; f < table.field_count(); ++f) {
            // An absent optional attribute stays as the record's default empty field. An absent
            // required one throws before `take` sees the record, so the records before it stay
            // taken.
            if (texts.fields[f]) {
                record[f] = *texts.fields[f];
            } else if (!table.is_optional(table.attributes[f])) {
                throw Failure(
                    reading::missing_attribute(document.name, texts.number, table.attributes[f]));
            }
        }
        take(texts.number, std::move(record));
    }
}

DocumentState read_table_document(
    const TableDescription& table, const std::filesystem::path& file,
    const std::function<void(std::size_t number, TableRecord&& record)>& take) {
    const DocumentTexts document = read_document(file, table.document, &table);
    // A missing document hands nothing to `take`.
    if (document.state == DocumentState::Missing) return DocumentState::Missing;
    take_table_records(document, take);
    return DocumentState::Read;
}

}  // namespace fenwarp
