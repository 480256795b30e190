/*
 * Matches text without regard to case, and walks an ordered list of record places from just after
 * a given place, wrapping round, to the first place a caller's predicate accepts.
 */
#include "core/documents/emcy/list_find.h"

#include <algorithm>
#include <cctype>

namespace fenwarp {

namespace {

char lower(char c) {
    // The char goes through unsigned char so bytes above 127 never reach tolower as negative
    // values.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool contains_text(const std::string& text, const std::string& part) {
    if (part.empty()) return false;
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return lower(a) == lower(b); });
    return found != text.end();
}

std::optional<RecordPlace> find_next(const std::vector<RecordPlace>& places,
                                     const std::optional<RecordPlace>& after,
                                     const std::function<bool(const RecordPlace&)>& matches) {
    std::size_t start = 0;
    if (after) {
        // The first record past the one of `after`; the places are in order.
        while (start < places.size() && std::pair(places[start].page, places[start].position) <=
                                            std::pair(after->page, after->position)) {
            ++start;
        }
    }
    // With no places the loop does not run and nothing is found.
    for (std::size_t step = 0; step < places.size(); ++step) {
        const RecordPlace& place = places[(start + step) % places.size()];
        if (matches(place)) return place;
    }
    return std::nullopt;
}

}  // namespace fenwarp
