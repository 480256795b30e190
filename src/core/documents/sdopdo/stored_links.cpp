/*
 * Works out which stored SDO entries of sdopdo.xml would fall under another PDO when rpdodef.xml
 * is replaced. tab_pdos lists each tab's PDO COB-IDs by position. owner_of takes an entry's PDO
 * from its recorded cobid, or else from its position in the old lists, and moved_entries compares
 * that with what the new lists hold at the same position. stored_links reads both documents from
 * disk and assembles before, after and moved. moved_entries_text words the question, and
 * kept_with_their_pdo or recorded_with_their_pdo build the records written for each answer.
 */
#include "core/documents/sdopdo/stored_links.h"

#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_reader.h"
#include "core/int_text.h"
#include "core/outcome.h"

namespace fenwarp {

namespace {

// Strips spaces, tabs, CR and LF at both ends; a text of blanks only gives an empty string.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Tab "Can0" lists the PDOs of the PDO table's second page.
int tab_of_pdo(const std::vector<std::string>& pdo_record) {
    // PDO table page 0 goes to tab 1, and any other page goes to tab 0.
    return pdo_table().page_of(pdo_record) == 0 ? 1 : 0;
}

const std::string* pdo_at(const TabPdos& pdos, int tab, int position) {
    const std::vector<std::string>& list = pdos[tab];
    // Positions count from 1. With a list of 3, position 3 gives list[2], while position 4, 0 or a
    // negative position gives nullptr.
    if (position < 1 || static_cast<std::size_t>(position) > list.size()) return nullptr;
    return &list[position - 1];
}

std::optional<int> position_of(const TabPdos& pdos, int tab, const std::string& cobid) {
    const std::vector<std::string>& list = pdos[tab];
    for (std::size_t p = 0; p < list.size(); ++p) {
        // The first match wins, compared through same_cobid, so "0x381" finds "897"; the result
        // counts from 1.
        if (same_cobid(list[p], cobid)) return static_cast<int>(p) + 1;
    }
    return std::nullopt;
}

// The PDO an entry belongs to: the one it records, else the one at its
// position before the change; empty when neither names one.
std::string owner_of(const TableRecord& record, const TabPdos& before) {
    const TableDescription& map = stored_pdo_table();
    const std::string& recorded = record[map.field_of("cobid")];
    // A recorded cobid of blanks only counts as none. A non-blank one is returned untrimmed.
    if (!trimmed(recorded).empty()) return recorded;
    const std::string* at = pdo_at(before, map.page_of(record), map.item_of(record));
    return at != nullptr ? *at : std::string();
}

}  // namespace

TabPdos tab_pdos(const std::vector<TableRecord>& pdo_records) {
    TabPdos pdos;
    const std::size_t cobid = pdo_table().field_of("cobid");
    for (const TableRecord& record : pdo_records) {
        // Each record's cobid text is appended in record order, so a PDO's position is its rank
        // among the records of its tab.
        pdos[tab_of_pdo(record)].push_back(record[cobid]);
    }
    return pdos;
}

bool same_cobid(const std::string& a, const std::string& b) {
    const std::optional<std::int32_t> x = to_int(a);
    const std::optional<std::int32_t> y = to_int(b);
    // Numeric comparison only when both convert. Otherwise the trimmed texts are compared, so "
    // 0x381 " equals "0x381", but "897" never equals a text that does not convert.
    if (x && y) return *x == *y;
    return trimmed(a) == trimmed(b);
}

std::string MovedEntry::line() const {
    std::string text = std::string("tab ") + stored_pdo::tab_names[tab] + ", " + index + "/" +
                       subindex + ": PDO " + pdo + " -> ";
    // An empty now means the position is past the end of the new list, so the line names the
    // position instead.
    text += now.empty() ? "no PDO (position " + std::to_string(position) + ")" : now;
    if (!new_position) text += "; its PDO is gone, it cannot be kept with it";
    return text;
}

std::vector<MovedEntry> moved_entries(const std::vector<TableRecord>& stored, const TabPdos& before,
                                      const TabPdos& after) {
    const TableDescription& map = stored_pdo_table();
    std::vector<MovedEntry> moved;
    for (std::size_t r = 0; r < stored.size(); ++r) {
        const TableRecord& record = stored[r];
        const std::string pdo = owner_of(record, before);
        if (pdo.empty()) continue;  // named no PDO before either: the check names it
        const int tab = map.page_of(record);
        const int position = map.item_of(record);
        const std::string* now = pdo_at(after, tab, position);
        // The same PDO is still at the entry's position, so the entry has not moved.
        if (now != nullptr && same_cobid(*now, pdo)) continue;
        // record counts from 1 in document order. new_position is nullopt when the owning PDO is
        // absent from the new lists.
        moved.push_back({.record = r + 1,
                         .tab = tab,
                         .index = record[map.field_of("index")],
                         .subindex = record[map.field_of("subindex")],
                         .pdo = pdo,
                         .position = position,
                         .now = now != nullptr ? *now : std::string(),
                         .new_position = position_of(after, tab, pdo)});
    }
    return moved;
}

std::vector<TableRecord> kept_with_their_pdo(std::vector<TableRecord> stored, const TabPdos& before,
                                             const TabPdos& after) {
    const TableDescription& map = stored_pdo_table();
    const std::size_t cobid = map.field_of("cobid");
    for (TableRecord& record : stored) {
        const std::string pdo = owner_of(record, before);
        if (pdo.empty()) continue;
        const int tab = map.page_of(record);
        // The owner's COB-ID is written to every owned entry, moved or not, so each one records
        // its PDO from now on.
        record[cobid] = pdo;
        const std::string* now = pdo_at(after, tab, map.item_of(record));
        if (now != nullptr && same_cobid(*now, pdo)) continue;
        // A moved entry follows its PDO. If the entry owns 0x381 at position 2 of tab 1 and the
        // new lists have 0x381 at position 5, the direction field becomes nrpdo_text(5, 1). If the
        // PDO is gone, the position stays.
        if (const std::optional<int> position = position_of(after, tab, pdo)) {
            record[map.direction_field] = stored_pdo::nrpdo_text(*position, tab);
        }
    }
    return stored;
}

std::vector<TableRecord> recorded_with_their_pdo(std::vector<TableRecord> stored,
                                                 const TabPdos& before) {
    const std::size_t cobid = stored_pdo_table().field_of("cobid");
    for (TableRecord& record : stored) {
        const std::string pdo = owner_of(record, before);
        // Positions are never touched here; only the recorded COB-ID is filled in.
        if (!pdo.empty()) record[cobid] = pdo;
    }
    return stored;
}

std::optional<StoredLinks> stored_links(const std::filesystem::path& rpdodef,
                                        const std::vector<TableRecord>& new_pdo_records) {
    // sdopdo.xml is looked for in the folder of `rpdodef`, under the table's document name.
    const std::filesystem::path sdopdo =
        std::filesystem::path(rpdodef).replace_filename(stored_pdo_table().document);
    StoredLinks links;
    try {
        const auto keep = [&](std::size_t, TableRecord&& record) {
            links.stored.push_back(std::move(record));
        };
        // A missing document or an Error while reading gives nothing, so the caller asks no
        // question.
        if (read_table_document(stored_pdo_table(), sdopdo, keep) == DocumentState::Missing) {
            return std::nullopt;
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    // Without a readable rpdodef.xml only the recorded COB-IDs tell an
    // entry's PDO.
    std::vector<TableRecord> old_records;
    try {
        read_table_document(pdo_table(), rpdodef, [&](std::size_t, TableRecord&& record) {
            old_records.push_back(std::move(record));
        });
    } catch (const Error&) {
        // Records read before the fault are dropped, so `before` holds empty lists instead of
        // partial ones that would give wrong positions.
        old_records.clear();
    }
    links.before = tab_pdos(old_records);
    links.after = tab_pdos(new_pdo_records);
    links.moved = moved_entries(links.stored, links.before, links.after);
    return links;
}

std::string moved_entries_text(const std::vector<MovedEntry>& moved) {
    // The headline counts the entries with the right number, "1 stored entry" or "3 stored
    // entries".
    std::string text = std::to_string(moved.size()) +
                       (moved.size() == 1 ? " stored entry" : " stored entries") +
                       " of sdopdo.xml would belong to another PDO after this save:\n";
    bool gone = false;
    for (const MovedEntry& entry : moved) {
        text += "  " + entry.line() + "\n";
        // Remembers whether any entry's PDO is gone, so that the closing note is added only then.
        gone = gone || !entry.new_position;
    }
    text +=
        "\"Keep them with their PDO\" rewrites their positions in sdopdo.xml; \"Leave them\" "
        "keeps sdopdo.xml as it is, and the device fills them from the PDO shown after the "
        "arrow; the check reports them.";
    if (gone) {
        text +=
            "\nAn entry whose PDO is gone stays where it is either way, and the check reports it "
            "until you move or delete it in \"Define store PDO\".";
    }
    return text;
}

}  // namespace fenwarp
