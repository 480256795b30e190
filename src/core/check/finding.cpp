/*
 * Names a severity and formats a finding as one text line of fields separated by two spaces.
 */
#include "core/check/finding.h"

namespace fenwarp {

const char* severity_name(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string finding_line(const Finding& finding) {
    std::string line = std::string(severity_name(finding.severity)) + "  " + finding.document;
    std::string place = finding.page;
    // Page, record and number join as e.g. "P, N° 3 (record 3)"; if all are empty the place column
    // is left out.
    if (!finding.record.empty()) place += (place.empty() ? "" : ", ") + finding.record;
    if (finding.record_number != 0) {
        place += (place.empty() ? "" : " ") + std::string("(record ") +
                 std::to_string(finding.record_number) + ")";
    }
    if (!place.empty()) line += "  " + place;
    line += "  ";
    if (!finding.field.empty()) line += finding.field + ": ";
    return line + finding.reason;
}

}  // namespace fenwarp
