#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/sdopdo/stored_pdo_records.h"

namespace fenwarp {

// One tab of the stored PDO dialog: its PDOs, the SDO objects of sdo.xml its
// entries must not collide with, its copy buffer and what its controls show.
struct StoredPdoTab {
    std::vector<TClPdo> pdos;
    std::vector<TClSdo> references;
    std::optional<TClSdo> copy_buffer;  // empty until the first Copy
    // Rows of sdopdo.xml for this tab whose position names no PDO of it (the
    // PDO was removed), as read: OK asks before it drops them.
    std::vector<std::vector<std::string>> orphans;

    // The PDO list box lists the cobid of every PDO; its selection:
    std::optional<std::size_t> selected_pdo;
    // The stored entry list box: one label per entry of the selected PDO, the
    // n-th item standing for the n-th entry whatever its label says.
    std::vector<std::string> entry_items;
    std::optional<std::size_t> selected_entry;
    std::string index_edit;
    std::string subindex_edit;
    // Item indexes of the byte choices, 0 to 15; an entry's poscomp may name
    // an item the choice does not have (above "B8"), which is kept as it is
    // until the user clicks an item of that choice.
    int high_choice = 0;
    int low_choice = 0;

    std::vector<std::string> pdo_items() const;
    std::size_t entry_count() const;
    // poscomp as the choices give it.
    std::string poscomp() const { return stored_pdo::poscomp_text(high_choice, low_choice); }
    // Shows a poscomp in the two choices; throws Error when it does not convert.
    void show_poscomp(const std::string& poscomp);
    // Empties the entry list box and the edits, and sets the choices to "none".
    void clear_entry_view();
};

// Whether the entry records another PDO than the one it is listed under: a
// change of rpdodef.xml moved it, and the device fills it from `pdo`.
bool entry_moved(const TClSdo& entry, const TClPdo& pdo);

// "B2 B5": the PDO bytes a poscomp names, "none" for 0; the text as it
// stands when it does not convert.
std::string poscomp_bytes(const std::string& poscomp);

}  // namespace fenwarp
