#include "core/documents/workbook/skipped_records.h"

#include <map>

namespace fenwarp {

std::string grouped_count(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::vector<std::string> skipped_record_lines(const std::vector<SkippedRecord>& skipped,
                                              std::size_t rows_before, std::size_t listed) {
    std::vector<std::string> lines;
    std::map<std::string, std::size_t> seen;
    std::vector<std::string> reasons;  // in the order they first came
    for (const SkippedRecord& record : skipped) {
        std::size_t& count = seen[record.reason];
        if (count++ == 0) reasons.push_back(record.reason);
        if (count > listed) continue;
        lines.push_back("record " + std::to_string(record.record) + " (sheet row " +
                        std::to_string(record.record + rows_before) +
                        ") skipped: " + record.reason);
    }
    for (const std::string& reason : reasons) {
        const std::size_t count = seen[reason];
        if (count <= listed) continue;
        const std::size_t more = count - listed;
        lines.push_back("\xE2\x80\xA6 and " + grouped_count(more) + " more " + reason +
                        (more == 1 ? "" : "s"));
    }
    return lines;
}

}  // namespace fenwarp
