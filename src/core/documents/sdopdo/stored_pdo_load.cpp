// Load of the stored PDO dialog: sdo.xml, rpdodef.xml, then sdopdo.xml.
#include <optional>

#include "core/documents/reading_problems.h"
#include "core/documents/sdo/sdo_table.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

// Reads the record's direction field as an integer; depending on the table, this is the direction
// code, en_bypass or nrpdo. A text that does not convert throws a Failure that names the document,
// the record number, the field and the text.
std::int32_t code_of(const TableDescription& table, const TableRecord& record, std::size_t number) {
    const std::size_t d = table.direction_field;
    const std::optional<std::int32_t> code = to_int(record[d]);
    if (!code)
        throw Failure(
            reading::not_a_number(table.document, number, table.attributes[d], record[d]));
    return *code;
}

// "index 0x3000, subindex 1, nrpdo 5, poscomp 0".
std::string record_fields(const TableDescription& table, const TableRecord& record) {
    // Joins "attribute value" pairs in the description's field order. It stops at the shorter of
    // the description and the record, so a short record is never indexed past its end.
    std::string text;
    for (std::size_t f = 0; f < table.field_count() && f < record.size(); ++f) {
        // An optional attribute the record does not hold says nothing.
        if (record[f].empty() && table.is_optional(table.attributes[f])) continue;
        if (!text.empty()) text += ", ";
        text += table.attributes[f] + " " + record[f];
    }
    return text;
}

// The plural is made by a trailing "s": 1 gives "1 PDO", 3 gives "3 PDOs", 0 gives "0 PDOs".
std::string count_text(std::size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

}  // namespace

// Only the entries read keeps errors as errors. The errors and warnings of the sdo.xml and
// rpdodef.xml reads are put in front of its warnings, in the order: reference errors, reference
// warnings, PDO errors, PDO warnings.
LoadResult StoredPdoLoad::whole() const {
    LoadResult result = entries;
    std::vector<Problem> before;
    for (const Outcome* other : {&references, &pdos}) {
        before.insert(before.end(), other->errors.begin(), other->errors.end());
        before.insert(before.end(), other->warnings.begin(), other->warnings.end());
    }
    result.outcome.warnings.insert(result.outcome.warnings.begin(), before.begin(), before.end());
    return result;
}

// The sdo.xml and rpdodef.xml paths are built by replacing the file name of a copy of the sdopdo
// path with each table's document name, so all three files sit in one directory.
StoredPdoDocuments StoredPdoDocuments::beside(const std::filesystem::path& sdopdo) {
    return {std::filesystem::path(sdopdo).replace_filename(sdo_table().document),
            std::filesystem::path(sdopdo).replace_filename(pdo_table().document), sdopdo};
}

// The order matters. read_entries places each entry by its position among the tab's PDOs, so
// read_pdos must have filled the lists first. The selections are reset before anything is read, so
// no view keeps indexing a PDO list that the read replaces. mark_saved comes last, so that the
// loaded map is marked as saved.
StoredPdoLoad StoredPdoEditor::load(const StoredPdoDocuments& documents) {
    for (StoredPdoTab& tab : tabs_) {
        tab.selected_pdo.reset();
        tab.clear_entry_view();
    }
    StoredPdoLoad result;
    read_references(documents.sdo, result);
    read_pdos(documents.rpdodef, result);
    read_entries(documents.sdopdo, result);
    mark_saved();
    return result;
}

LoadResult StoredPdoEditor::load(const std::filesystem::path& file) {
    return load(StoredPdoDocuments::beside(file)).whole();
}

void StoredPdoEditor::read_references(const std::filesystem::path& file, StoredPdoLoad& result) {
    // References of an earlier load would refuse entries for objects this
    // project's SDO table does not have.
    for (StoredPdoTab& tab : tabs_) tab.references.clear();
    const TableDescription& sdo = sdo_table();
    const std::size_t index = sdo.field_of("IndexA");
    const std::size_t subindex = sdo.field_of("SubindexA");
    // Each SDO record becomes a reference on the tab that sdo::direction_of picks from its
    // direction code. Its poscomp and recorded texts stay empty.
    auto take = [&](std::size_t number, TableRecord&& record) {
        const int side = sdo::direction_of(code_of(sdo, record, number));
        tabs_[side].references.push_back({record[index], record[subindex], "", ""});
    };
    result.references = read_records(sdo, file, take, sdo_not_found, sdo_read_error);
}

void StoredPdoEditor::read_pdos(const std::filesystem::path& file, StoredPdoLoad& result) {
    // Also when rpdodef.xml is missing: PDOs of an earlier load must not
    // carry their entries into this project's sdopdo.xml.
    reset_pdo_lists();
    const TableDescription& pdo = pdo_table();
    const std::size_t cobid = pdo.field_of("cobid");
    auto take = [&](std::size_t number, TableRecord&& record) {
        const std::int32_t en_bypass = code_of(pdo, record, number);
        // A set pdo_can0_to_can1_bit in en_bypass puts the PDO on tab "Can1"; a clear bit puts it
        // on "Can0". Positions run 1, 2, 3 in file order within each tab.
        StoredPdoTab& tab = tabs_[(en_bypass & stored_pdo::pdo_can0_to_can1_bit) != 0 ? 1 : 0];
        // nrpdo has seven bits for the position: a later PDO could not be named.
        if (tab.pdos.size() >= stored_pdo::max_position) {
            ++result.pdos_left_out;
            return;
        }
        tab.pdos.push_back({record[cobid], static_cast<int>(tab.pdos.size()) + 1, {}});
    };
    result.pdos = read_records(pdo, file, take, pdo_not_found, pdo_read_error);
    // PDOs that were left out are reported as a single warning with their count, not one warning
    // per PDO.
    if (result.pdos_left_out > 0) {
        result.pdos.warnings.push_back({Place{pdo.document},
                                        count_text(result.pdos_left_out, "PDO") + " left out",
                                        too_many_pdos});
    }
}

void StoredPdoEditor::read_entries(const std::filesystem::path& file, StoredPdoLoad& result) {
    const TableDescription& map = stored_pdo_table();
    LoadResult& entries = result.entries;
    auto take = [&](std::size_t number, TableRecord&& record) {
        // The nrpdo splits into a tab and a position. For example, 133 = 128 + 5 goes to tab
        // "Can1" at position 5, that is tabs_[1].pdos[4]; 5 alone goes to tab "Can0" at position
        // 5.
        const std::int32_t nrpdo = code_of(map, record, number);
        const int position = stored_pdo::position_of(nrpdo);
        if (position == 0) {
            const std::size_t d = map.direction_field;
            throw Failure(
                Place{.document = map.document, .record = number, .field = map.attributes[d]},
                "\"" + record[d] + "\" names position 0");
        }
        const int t = stored_pdo::tab_of(nrpdo);
        StoredPdoTab& tab = tabs_[t];
        // A position beyond the tab's PDO count is neither a failure nor stored. It is counted as
        // dropped and described with its fields, and the raw record is kept.
        if (static_cast<std::size_t>(position) > tab.pdos.size()) {
            ++entries.dropped;
            entries.dropped_records.push_back(
                {number, record_fields(map, record),
                 "its PDO is missing from " + std::string(pdo_table().document) + " (PDO " +
                     std::to_string(position) + " of tab " + stored_pdo::tab_names[t] +
                     ", which has " + std::to_string(tab.pdos.size()) + ")"});
            // Kept aside: OK asks before it drops them.
            tab.orphans.push_back(std::move(record));
            return;
        }
        // The record's cobid field becomes the entry's `recorded` text. This is what later shows
        // whether the entry is still listed under the PDO it was written for.
        tab.pdos[position - 1].stored.push_back(
            {record[map.field_of("index")], record[map.field_of("subindex")],
             record[map.field_of("poscomp")], record[map.field_of("cobid")]});
        ++entries.records;
    };
    entries.outcome = read_records(map, file, take, sdopdo_not_found, sdopdo_read_error);
    // This pass runs only after all records are read. It adds one warning for each entry that
    // fenwarp::entry_moved reports, placed at the cobid field.
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        for (const TClPdo& pdo : tabs_[t].pdos) {
            for (const TClSdo& entry : pdo.stored) {
                if (!fenwarp::entry_moved(entry, pdo)) continue;
                entries.outcome.warnings.push_back(
                    {Place{.document = map.document, .field = "cobid"},
                     "tab " + std::string(stored_pdo::tab_names[t]) + ", " + entry.index + "/" +
                         entry.subindex + " is recorded for PDO " + entry.recorded +
                         ", but its position lists it under PDO " + pdo.cobid +
                         ", which the device fills it from",
                     stored_moved_headline});
            }
        }
    }
}

}  // namespace fenwarp
