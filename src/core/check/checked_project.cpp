/*
 * Reads the project's documents into the form the check rules use and turns each reading fault
 * into a finding. checked_project takes pargen.xml first, then each table document, appending
 * findings in that order. Table records get their dialog page and a position counted per page, or
 * per item of a page for nested tables. A table that fails partway keeps the records read before
 * the failure. Rules look a table up by its description's address and read fields by attribute
 * name.
 */
#include "core/check/checked_project.h"

#include <map>

#include "core/documents/table/table_reader.h"

namespace fenwarp {
namespace {

// A fault of reading as a finding: the document's record by its number.
Finding reading_finding(const Problem& problem, Severity severity) {
    Finding finding;
    finding.severity = severity;
    finding.document = problem.place.document;
    // A record number takes precedence over a line and column; with neither, the finding names no
    // record.
    if (problem.place.record != 0) {
        finding.record = "record " + std::to_string(problem.place.record);
    } else if (problem.place.line != 0) {
        finding.record = "line " + std::to_string(problem.place.line) + ", column " +
                         std::to_string(problem.place.column);
    }
    finding.field = problem.place.field;
    finding.reason = problem.reason;
    return finding;
}

// The page (tab) a record goes to and its position there: per page, or per
// item of its page where the table lists its records under items.
CheckedTable checked_table(const DocumentTexts& document, std::vector<Finding>& findings) {
    const TableDescription& table = *document.table;
    CheckedTable checked{&table, {}};
    // A missing table document is only a warning and yields no records.
    if (document.state == DocumentState::Missing) {
        findings.push_back(reading_finding(*document.problem, Severity::Warning));
        return checked;
    }
    std::map<long, std::size_t> counters;
    try {
        take_table_records(document, [&](std::size_t number, TableRecord&& fields) {
            // The compile leaves out a record whose first field is empty.
            if (table.packing.skip_when_first_empty && fields.front().empty()) return;
            const int page = table.page_of(fields);
            long list = page;
            // Each item gets its own position counter, keyed apart from plain pages: page 1, item
            // 3 gives key 65539.
            if (table.nesting) list = page * 0x10000L + table.item_of(fields);
            checked.records.push_back({std::move(fields), number, page, counters[list]++});
        });
    } catch (const Failure& failure) {
        findings.push_back(reading_finding(failure.problem(), Severity::Error));
    }
    return checked;
}

std::optional<std::vector<std::string>> checked_pargen(const DocumentTexts& pargen,
                                                       std::vector<Finding>& findings) {
    // A missing pargen.xml is a warning; any other unread state is an error.
    if (!pargen.read()) {
        const Severity severity =
            pargen.state == DocumentState::Missing ? Severity::Warning : Severity::Error;
        findings.push_back(reading_finding(*pargen.problem, severity));
        return std::nullopt;
    }
    // Fewer than nine elements is an error with no record named; extra elements are kept.
    if (pargen.elements.size() < 9) {
        findings.push_back(reading_finding(
            {Place{pargen.name},
             "9 elements expected, found " + std::to_string(pargen.elements.size())},
            Severity::Error));
        return std::nullopt;
    }
    return pargen.elements;
}

}  // namespace

FieldValue CheckedTable::value(const CheckedRecord& record, std::string_view attribute) const {
    return field_value(text(record, attribute));
}

const std::string& CheckedTable::text(const CheckedRecord& record,
                                      std::string_view attribute) const {
    // at() throws when the attribute's field index lies past this record's fields.
    return record.fields.at(table->field_of(attribute));
}

const CheckedTable& CheckedProject::table(const TableDescription& description) const {
    for (const CheckedTable& checked : tables) {
        // Matching is by address, so the description must be the catalogue's own object; an
        // unknown one throws Error.
        if (checked.table == &description) return checked;
    }
    throw Error(std::string("no checked table ") + description.base_name);
}

CheckedProject checked_project(const ProjectDocuments& project, std::vector<Finding>& findings) {
    CheckedProject checked;
    checked.pargen = checked_pargen(project.pargen, findings);
    for (const DocumentTexts& document : project.tables) {
        checked.tables.push_back(checked_table(document, findings));
    }
    return checked;
}

}  // namespace fenwarp
