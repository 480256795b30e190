/*
 * Parses the one statement form a WorkbookQuery understands and steps through the chosen sheet's
 * rows. open resets the cursor, takes the sheet name from the joined lines through query_sheet and
 * gets the sheet's size from the connection. record_count, position and field then count records
 * after any heading row.
 */
#include "core/documents/workbook/workbook_query.h"

#include "core/documents/workbook/lower_case.h"
#include "core/documents/workbook/workbook_error.h"

namespace fenwarp {

namespace {

// Strips spaces, tabs and line breaks from both ends; an all-blank text gives an empty one.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::optional<std::string> query_sheet(const std::string& statement) {
    const std::string text = trimmed(statement);
    const std::string head = "select * from [";
    const std::string tail = "$]";
    // Only the "select * from [" prefix is compared without regard to case; "$]" must match
    // exactly. The strict <= demands a sheet name of at least one character: "  SELECT * FROM
    // [Data$]\n" gives "Data", while "select * from [$]" gives nothing.
    if (text.size() <= head.size() + tail.size()) return std::nullopt;
    if (lower_case(text.substr(0, head.size())) != head) return std::nullopt;
    if (text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return std::nullopt;
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

void WorkbookQuery::add_line(const std::string& line) {
    if (!text_.empty()) text_ += '\n';
    text_ += line;
}

void WorkbookQuery::open() {
    close();
    std::optional<std::string> sheet = query_sheet(text_);
    if (!sheet) throw WorkbookError("Query not understood: " + text_);
    size_ = connection_.select_sheet(*sheet);
    open_ = true;
}

void WorkbookQuery::close() {
    open_ = false;
    size_ = {};
    position_ = 0;
    heading_rows_ = 0;
}

std::size_t WorkbookQuery::record_count() const {
    if (!open_) return 0;
    // Cannot go below zero: heading_rows_ becomes 1 only when the sheet has rows.
    return size_.rows - heading_rows_;
}

void WorkbookQuery::take_first_row_as_headings() {
    if (!open_ || position_ != 0 || heading_rows_ != 0 || size_.rows == 0) return;
    heading_rows_ = 1;
}

void WorkbookQuery::next() {
    if (!at_end()) ++position_;
}

std::optional<std::string> WorkbookQuery::field(std::size_t index) const {
    if (!open_) throw WorkbookError("The query is not open");
    if (at_end()) throw WorkbookError("No record at the current position");
    if (index >= size_.columns) {
        throw WorkbookError("The sheet has no field " + std::to_string(index));
    }
    return connection_.cell(position_ + heading_rows_, index);
}

}  // namespace fenwarp
