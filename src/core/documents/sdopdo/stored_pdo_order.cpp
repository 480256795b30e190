/*
 * Works out the order in which a save writes one tab's stored entries. Each entry of every PDO
 * gets a Keyed record with its place and its index converted to an integer. A count of entries per
 * index value decides which entries also need their subindex converted. A stable sort on the pair
 * then yields the places. Any text that must be compared and does not convert throws a Failure
 * from converted.
 */
#include "core/documents/sdopdo/stored_pdo_order.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"
#include "core/outcome.h"

namespace fenwarp {

namespace {

// An entry's place, carried with its sort keys.
struct Keyed {
    EntryPlace place;
    std::int32_t index;
    std::int32_t subindex;  // 0 where no other entry shares the index
};

std::int32_t converted(const StoredPdoTab& tab, int tab_number, EntryPlace place,
                       const std::string& field, const std::string& text) {
    const std::optional<std::int32_t> value = to_int(text);
    if (value) return *value;
    const TClPdo& pdo = tab.pdos[place.pdo];
    // The number printed after "Sdo" is the entry's zero-based place in its PDO's list.
    throw Failure(Place{.document = stored_pdo_table().document, .field = field},
                  "tab " + std::string(stored_pdo::tab_names[tab_number]) + ", PDO " +
                      std::to_string(pdo.position) + " (cobid " + pdo.cobid + "), Sdo" +
                      std::to_string(place.entry) + ": '" + text +
                      "' is not a valid integer value; not saved");
}

}  // namespace

std::vector<EntryPlace> save_order(const StoredPdoTab& tab, int tab_number) {
    std::vector<Keyed> keyed;
    std::map<std::int32_t, int> sharing;  // entries per index value
    for (std::size_t p = 0; p < tab.pdos.size(); ++p) {
        for (std::size_t n = 0; n < tab.pdos[p].stored.size(); ++n) {
            const EntryPlace place{p, n};
            const std::int32_t index =
                converted(tab, tab_number, place, "index", tab.pdos[p].stored[n].index);
            keyed.push_back({place, index, 0});
            ++sharing[index];
        }
    }
    // This second pass is needed because sharing is complete only after every entry was counted.
    // For example, with indexes 0x3000, 0x3000 and 0x3001, the first two get their subindex
    // converted. The third keeps 0, and its subindex text is never checked.
    for (Keyed& k : keyed) {
        if (sharing[k.index] > 1) {
            const TClSdo& entry = tab.pdos[k.place.pdo].stored[k.place.entry];
            k.subindex = converted(tab, tab_number, k.place, "subindex", entry.subindex);
        }
    }
    // Entries were gathered in PDO order, then list order; a stable sort
    // keeps that order among equal pairs.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.index != b.index ? a.index < b.index : a.subindex < b.subindex;
    });
    std::vector<EntryPlace> order;
    for (const Keyed& k : keyed) order.push_back(k.place);
    return order;
}

}  // namespace fenwarp
