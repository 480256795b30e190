/*
 * Reorders one grid's records in place by ascending converted cobid, with equal cobids putting the
 * later grid row first. Keys are built and sorted as (value, row) pairs, then the records are
 * moved into a new vector in that order.
 */
#include "core/documents/pdo/pdo_order.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"
#include "core/outcome.h"

namespace fenwarp::pdo {

void order_by_cobid(std::vector<TableRecord>& records, int direction) {
    const TableDescription& table = pdo_table();
    const std::size_t cobid = table.field_of("cobid");
    // (cobid, grid row) per record; the later row wins a tie.
    std::vector<std::pair<std::int32_t, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::optional<std::int32_t> value = to_int(records[r][cobid]);
        // The row in the message is the zero-based record index, and the throw happens before
        // records is changed.
        if (!value) {
            throw Failure(Place{.document = table.document, .field = table.attributes[cobid]},
                          "row " + std::to_string(r) + " of " + (direction == 0 ? "sga" : "sgb") +
                              ": '" + records[r][cobid] + "' is not a valid integer value");
        }
        keys.emplace_back(*value, r);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    std::vector<TableRecord> ordered;
    ordered.reserve(records.size());
    // Every row appears exactly once in keys, so each record is moved exactly once before the
    // vector replaces records.
    for (const auto& key : keys) ordered.push_back(std::move(records[key.second]));
    records = std::move(ordered);
}

}  // namespace fenwarp::pdo
