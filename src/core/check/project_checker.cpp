/*
 * Runs every rule family over a project and puts what they report in reading order. check_project
 * builds the checked project once, and that step may itself add reading findings. It then hands
 * the project to each rule set in turn, measures bank use for the capacity check, and sorts last.
 * As a result, findings from all rules interleave by document, page and record rather than by
 * rule.
 */
#include "core/check/project_checker.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "core/check/rules.h"
#include "core/documents/table/table_catalogue.h"
#include "core/shell/project_context.h"

namespace fenwarp {
namespace {

// Findings read in the order of the documents and, within one, of the pages
// and records as the dialogs list them.
void sort_findings(std::vector<Finding>& findings) {
    // The communication settings, then the tables in the catalogue's order.
    static const std::vector<std::string> documents = [] {
        // The communication settings come first. A document missing from this list gets index
        // documents.size() from find, so it sorts after every known one.
        std::vector<std::string> names = {pargen_document_name};
        for (const TableDescription* table : table_catalogue()) names.push_back(table->document);
        return names;
    }();
    // On the same page, findings without a position sort after those with one. A missing page
    // index (-1) sorts ahead of page 0.
    constexpr std::size_t last = std::numeric_limits<std::size_t>::max();
    auto key = [&](const Finding& f) {
        const auto doc = std::find(documents.begin(), documents.end(), f.document);
        return std::make_tuple(doc - documents.begin(), f.page_index.value_or(-1),
                               f.position.value_or(last), f.sub_position.value_or(0));
    };
    // stable_sort keeps rule order among equal keys, e.g. two findings on the same field of one
    // record.
    std::stable_sort(findings.begin(), findings.end(),
                     [&](const Finding& a, const Finding& b) { return key(a) < key(b); });
}

}  // namespace

CheckReport check_project(const ProjectDocuments& documents) {
    CheckReport report;
    // This must run before any rule: it turns every document into checked tables and records
    // problems found while reading.
    const CheckedProject project = checked_project(documents, report.findings);
    check_pargen(project, report.findings);
    check_sdo(project, report.findings);
    check_pdo(project, report.findings);
    check_stored_pdo(project, report.findings);
    check_emcy(project, report.findings);
    check_emcy_words(project, report.findings);
    report.banks = bank_use(documents);
    // This reads the bank figures just stored in the report, so bank_use must come first.
    check_capacity(report.banks, report.findings);
    sort_findings(report.findings);
    return report;
}

CheckReport check_project(const std::filesystem::path& project_dir) {
    return check_project(read_project(project_dir));
}

}  // namespace fenwarp
