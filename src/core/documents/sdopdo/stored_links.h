#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/sdopdo/stored_pdo_records.h"
#include "core/documents/table/table_record.h"

namespace fenwarp {

// The COB-IDs of the PDOs each tab of the stored PDO map lists, in position
// order (position p is cobids[tab][p - 1]), as rpdodef.xml's records give
// them: tab "Can0" lists the PDOs from CAN 1 to CAN 0, tab "Can1" the others.
using TabPdos = std::array<std::vector<std::string>, stored_pdo::tab_count>;
TabPdos tab_pdos(const std::vector<TableRecord>& pdo_records);

// Whether two COB-ID texts name the same PDO: equal values where both
// convert ("0x381" and "897"), equal trimmed texts otherwise.
bool same_cobid(const std::string& a, const std::string& b);

// A stored entry of sdopdo.xml whose position names another PDO after a
// change of rpdodef.xml than the one it belongs to: the PDO recorded in its
// cobid attribute or, where none is recorded, the one at its position before
// the change.
struct MovedEntry {
    std::size_t record = 0;  // in sdopdo.xml, from 1
    int tab = 0;
    std::string index;
    std::string subindex;
    std::string pdo;   // the COB-ID of the PDO it belongs to
    int position = 0;  // the position sdopdo.xml names
    std::string now;   // the COB-ID at that position after the change; empty: none
    std::optional<int> new_position = {};  // its PDO's position after the change; none: removed

    // "tab Can1, 0x2500/0: PDO 0x381 -> 0x185" and what keeping it does
    // when its PDO is gone.
    std::string line() const;
};

// The entries of sdopdo.xml's records (document order) that `after` moves
// to another PDO; `before` gives the PDO of an entry that records none.
std::vector<MovedEntry> moved_entries(const std::vector<TableRecord>& stored, const TabPdos& before,
                                      const TabPdos& after);

// sdopdo.xml's records with every entry kept with its PDO: the positions of
// the moved ones rewritten to where `after` lists their PDO, and every entry
// recording the COB-ID of the PDO it belongs to. An entry whose PDO is gone
// keeps its position and records that PDO's COB-ID, so the check names it.
std::vector<TableRecord> kept_with_their_pdo(std::vector<TableRecord> stored, const TabPdos& before,
                                             const TabPdos& after);
// sdopdo.xml's records with every entry recording the COB-ID of the PDO it
// belongs to and keeping its position: "Leave them", so that the check names
// each entry the change moved, also one that recorded none.
std::vector<TableRecord> recorded_with_their_pdo(std::vector<TableRecord> stored,
                                                 const TabPdos& before);

// What a change of rpdodef.xml to `new_pdo_records` (document order) does
// to the stored entries of the project: sdopdo.xml and rpdodef.xml as they
// are on disk beside `rpdodef`. Nothing when sdopdo.xml is missing or cannot
// be read (the check names it).
struct StoredLinks {
    std::vector<TableRecord> stored;  // sdopdo.xml's records
    TabPdos before;                   // rpdodef.xml on disk
    TabPdos after;                    // the new records
    std::vector<MovedEntry> moved;
};
std::optional<StoredLinks> stored_links(const std::filesystem::path& rpdodef,
                                        const std::vector<TableRecord>& new_pdo_records);

// The text of the question OK asks about the moved entries, naming each and
// what each way on does.
std::string moved_entries_text(const std::vector<MovedEntry>& moved);

}  // namespace fenwarp
