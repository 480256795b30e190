/*
 * Checks how skipped_record_lines turns a list of skipped records into message lines: each reason
 * names at most its first five records, each with its sheet row, and one more line counts the rest
 * of that reason, with the count grouped by grouped_count. The helpers build the records and the
 * expected lines.
 */
#include "core/documents/workbook/skipped_records.h"

#include <gtest/gtest.h>

namespace fenwarp {
namespace {

// The opening of the line that counts what is past the first five of a reason; the expected text
// appends the count and the reason.
const std::string more = "\xE2\x80\xA6 and ";

// Records from, from+1, … from+count-1, all blank: blanks(1, 5) gives records 1 to 5.
std::vector<SkippedRecord> blanks(std::size_t from, std::size_t count) {
    std::vector<SkippedRecord> records;
    for (std::size_t r = from; r < from + count; ++r) records.push_back({r, "blank record"});
    return records;
}

// The sheet row is one past the record number: record 4 gives "record 4 (sheet row 5) skipped:
// blank record".
std::string named(std::size_t record, const char* reason = "blank record") {
    return "record " + std::to_string(record) + " (sheet row " + std::to_string(record + 1) +
           ") skipped: " + reason;
}

// Up to five of a reason are each named; past them, one line counts the rest.
TEST(SkippedRecordLines, TheFirstFewOfEachReasonAreNamedAndTheRestCounted) {
    EXPECT_TRUE(skipped_record_lines({}).empty());
    const std::vector<std::string> five = skipped_record_lines(blanks(1, 5));
    EXPECT_EQ(five, (std::vector<std::string>{named(1), named(2), named(3), named(4), named(5)}));
    std::vector<std::string> six = five;
    six.push_back(more + "1 more blank record");
    EXPECT_EQ(skipped_record_lines(blanks(1, 6)), six);

    // The sheet of one cell at XFD1048576: every record blank, headings between.
    std::vector<SkippedRecord> sheet = blanks(1, 1048575);
    // The heading is its own reason, so it is named even though five blanks are named too, and the
    // lines keep the order given. Of the 1,048,575 blanks, five are named and 1,048,575 - 5 =
    // 1,048,570 are counted.
    sheet.insert(sheet.begin() + 3, {4, "heading record"});
    const std::vector<std::string> lines = skipped_record_lines(sheet);
    EXPECT_EQ(lines, (std::vector<std::string>{named(1), named(2), named(3),
                                               named(4, "heading record"), named(4), named(5),
                                               more + "1,048,570 more blank records"}));
}

// A comma goes before each group of three digits counted from the right, so nothing below 1,000
// gets one.
TEST(SkippedRecordLines, CountsAreGroupedByThousands) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1048570, "1,048,570"}, {12345678, "12,345,678"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(grouped_count(count), text);
}

}  // namespace
}  // namespace fenwarp
