/*
 * Holds the state of the findings list: the project folder, its check report and why it is shown.
 * show must come before recheck, which re-runs the check on the stored folder while keeping the
 * use. Rows, summary and targets are read from the stored report by index.
 */
#include "core/check/findings_list.h"

#include <cstdio>
#include <utility>

#include "core/check/project_checker.h"
#include "core/documents/table/table_catalogue.h"

namespace fenwarp {
namespace {

const TableDescription* table_of(const std::string& document) {
    for (const TableDescription* table : table_catalogue()) {
        // Linear search by document name; pargen.xml and bank findings match no table and get
        // nullptr.
        if (document == table->document) return table;
    }
    return nullptr;
}

}  // namespace

void FindingsList::show(const std::filesystem::path& project_dir, CheckReport report, Use use) {
    project_dir_ = project_dir;
    report_ = std::move(report);
    use_ = use;
}

void FindingsList::recheck() {
    // The use stays as show set it, so the offered answer follows the new report's errors.
    report_ = check_project(project_dir_);
}

std::array<std::string, 5> FindingsList::row(std::size_t index) const {
    const Finding& f = report_.findings.at(index);
    std::string place = f.page;
    if (!f.record.empty()) place += (place.empty() ? "" : ", ") + f.record;
    return {severity_name(f.severity), f.document, place, f.field, f.reason};
}

std::string FindingsList::summary() const {
    std::string text = std::to_string(report_.errors()) + " error(s), " +
                       std::to_string(report_.warnings()) + " warning(s).";
    for (const BankUse& use : report_.banks) {
        char margin[32];
        // The margin fraction prints with one decimal: 0.125 gives "12.5 %".
        std::snprintf(margin, sizeof margin, "%.1f %%", use.margin() * 100.0);
        text += "  Bank " + std::to_string(use.bank) + ": " + std::to_string(use.needed) + " of " +
                std::to_string(use.available) + " bytes, " + margin + " left.";
    }
    return text;
}

FindingTarget FindingsList::target(std::size_t index) const {
    const Finding& f = report_.findings.at(index);
    // at() throws for an index past the findings.
    return {f.document, table_of(f.document), f.page_index, f.position, f.sub_position, f.field};
}

}  // namespace fenwarp
