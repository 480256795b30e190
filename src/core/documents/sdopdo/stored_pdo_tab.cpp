/*
 * Builds the list texts of a stored PDO tab, moves a poscomp in and out of its two byte choices,
 * and tells whether an entry records another PDO than the one it is listed under.
 */
#include "core/documents/sdopdo/stored_pdo_tab.h"

#include "core/documents/sdopdo/stored_links.h"
#include "core/error.h"
#include "core/int_text.h"

namespace fenwarp {

std::vector<std::string> StoredPdoTab::pdo_items() const {
    std::vector<std::string> items;
    // One item per PDO in the order of pdos, so list item n stands for PDO n.
    for (const TClPdo& pdo : pdos) items.push_back(pdo.cobid);
    return items;
}

std::size_t StoredPdoTab::entry_count() const {
    std::size_t count = 0;
    // The stored entries of every PDO together; 0 when the tab has no PDO.
    for (const TClPdo& pdo : pdos) count += pdo.stored.size();
    return count;
}

void StoredPdoTab::show_poscomp(const std::string& poscomp) {
    const std::optional<std::int32_t> value = to_int(poscomp);
    // The choices keep their items when the text does not convert.
    if (!value) throw Error("'" + poscomp + "' is not a valid integer value (poscomp)");
    high_choice = stored_pdo::high_item(*value);
    low_choice = stored_pdo::low_item(*value);
}

void StoredPdoTab::clear_entry_view() {
    entry_items.clear();
    selected_entry.reset();
    index_edit.clear();
    subindex_edit.clear();
    high_choice = 0;
    low_choice = 0;
}

bool entry_moved(const TClSdo& entry, const TClPdo& pdo) {
    // A recorded text that is empty or only blanks never counts as moved, whatever the PDO's
    // cobid.
    return entry.recorded.find_first_not_of(" \t\r\n") != std::string::npos &&
           !same_cobid(entry.recorded, pdo.cobid);
}

std::string poscomp_bytes(const std::string& poscomp) {
    const std::optional<std::int32_t> value = to_int(poscomp);
    if (!value) return "poscomp " + poscomp;
    auto item = [](int nibble) {
        // Item 0 reads "none" and any other item n reads "Bn", so items 2 and 5 give "B2 B5".
        return nibble == 0 ? std::string("none") : "B" + std::to_string(nibble);
    };
    return item(stored_pdo::high_item(*value)) + " " + item(stored_pdo::low_item(*value));
}

}  // namespace fenwarp
