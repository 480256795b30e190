// What the stored PDO dialog shows of its entries, finds, and asks at OK.
#include <algorithm>
#include <cctype>

#include "core/documents/sdopdo/stored_links.h"
#include "core/documents/sdopdo/stored_pdo_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

// Each char is passed to tolower as unsigned char, since a negative char value there is undefined
// behaviour.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The label that names an entry in the OK question texts.
std::string entry_name(int t, const TClPdo& pdo, const TClSdo& entry) {
    return std::string("tab ") + stored_pdo::tab_names[t] + ", PDO " + pdo.cobid + ", " +
           entry.index + "/" + entry.subindex;
}

// The PDO of the tab that holds `cobid`, if any.
std::optional<std::size_t> pdo_with(const StoredPdoTab& tab, const std::string& cobid) {
    // Returns the first PDO, in list order, whose cobid same_cobid accepts.
    for (std::size_t p = 0; p < tab.pdos.size(); ++p) {
        if (same_cobid(tab.pdos[p].cobid, cobid)) return p;
    }
    return std::nullopt;
}

// A row is the raw field list of an orphaned record, indexed by the table's field positions. The
// PDO cobid is appended only when the row recorded one.
std::string orphan_name(int t, const std::vector<std::string>& row) {
    const TableDescription& map = stored_pdo_table();
    std::string text = std::string("tab ") + stored_pdo::tab_names[t] + ", " +
                       row[map.field_of("index")] + "/" + row[map.field_of("subindex")] +
                       ", nrpdo " + row[map.direction_field];
    const std::string& cobid = row[map.field_of("cobid")];
    if (!cobid.empty()) text += " (PDO " + cobid + ")";
    return text;
}

}  // namespace

std::string StoredPdoEditor::entry_text(int t, std::size_t item) const {
    const StoredPdoTab& tab = tabs_[t];
    // The item is checked against entry_items only, so entry_items must list the selected PDO's
    // entries one to one.
    if (item >= tab.entry_items.size() || !tab.selected_pdo) return {};
    const TClPdo& pdo = tab.pdos[*tab.selected_pdo];
    const TClSdo& entry = pdo.stored[item];
    std::string text = tab.entry_items[item] + "  " + entry.index + "/" + entry.subindex + "  " +
                       poscomp_bytes(entry.poscomp);
    if (fenwarp::entry_moved(entry, pdo)) text += "  (recorded for PDO " + entry.recorded + ")";
    return text;
}

bool StoredPdoEditor::entry_moved(int t, std::size_t item) const {
    const StoredPdoTab& tab = tabs_[t];
    // With no PDO selected, or an item past the selected PDO's entries, the answer is false.
    if (!tab.selected_pdo || item >= tab.pdos[*tab.selected_pdo].stored.size()) return false;
    const TClPdo& pdo = tab.pdos[*tab.selected_pdo];
    return fenwarp::entry_moved(pdo.stored[item], pdo);
}

// There are unapplied edits when the edit fields differ from the selected entry. Index and
// subindex are compared as text; the two byte choices are compared with the items unpacked from
// the entry's poscomp.
bool StoredPdoEditor::pending(int t) const {
    const StoredPdoTab& tab = tabs_[t];
    if (!tab.selected_pdo || !tab.selected_entry) return false;
    const TClSdo& entry = tab.pdos[*tab.selected_pdo].stored[*tab.selected_entry];
    if (tab.index_edit != entry.index || tab.subindex_edit != entry.subindex) return true;
    // A poscomp that does not convert never reached the choices.
    const std::optional<std::int32_t> poscomp = to_int(entry.poscomp);
    return poscomp && (stored_pdo::high_item(*poscomp) != tab.high_choice ||
                       stored_pdo::low_item(*poscomp) != tab.low_choice);
}

void StoredPdoEditor::discard_pending(int t) {
    // Clicking the selected entry again is how the edits go back to the entry's own values.
    // Nothing happens when no edit is pending.
    if (pending(t)) entry_click(t, tabs_[t].selected_entry);
}

std::optional<RecordPlace> StoredPdoEditor::find(const std::string& text,
                                                 const std::optional<RecordPlace>& after) const {
    // The search is a case-insensitive substring match. An empty text finds nothing, rather than
    // matching every place.
    const std::string wanted = lower(text);
    if (wanted.empty()) return std::nullopt;
    // Every PDO, then its entries, tab by tab: the order the lists show them.
    std::vector<RecordPlace> places;
    std::vector<bool> found;
    const auto holds = [&](const std::string& field) {
        return lower(field).find(wanted) != std::string::npos;
    };
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        const StoredPdoTab& tab = tabs_[t];
        for (std::size_t p = 0; p < tab.pdos.size(); ++p) {
            places.push_back({t, p, std::nullopt, "cobid"});
            found.push_back(holds(tab.pdos[p].cobid));
            for (std::size_t n = 0; n < tab.pdos[p].stored.size(); ++n) {
                const TClSdo& entry = tab.pdos[p].stored[n];
                const bool index = holds(entry.index);
                // An entry's place names "index" when the index matches, and otherwise "subindex",
                // whether or not the subindex matches. places and found stay parallel, one flag
                // per place.
                places.push_back({t, p, n, index ? "index" : "subindex"});
                found.push_back(index || holds(entry.subindex));
            }
        }
    }
    std::size_t start = 0;
    if (after) {
        // The search starts just past `after`. When `after` is not listed, either itself or by its
        // record, the search starts at the first place.
        const auto at = std::find(places.begin(), places.end(), *after);
        // A place not listed (another field of the same record) counts by
        // its record.
        auto same_record = [&](const RecordPlace& p) {
            return p.page == after->page && p.position == after->position &&
                   p.sub_position == after->sub_position;
        };
        const auto record =
            at != places.end() ? at : std::find_if(places.begin(), places.end(), same_record);
        if (record != places.end()) start = static_cast<std::size_t>(record - places.begin()) + 1;
    }
    // The search wraps around. For example, with three places and `after` at place 2, k runs 0, 1,
    // 2, so `after` itself is checked last and a single match is found again.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::size_t k = (start + i) % places.size();
        if (found[k]) return places[k];
    }
    return std::nullopt;
}

// Up to three questions are added after the base class's own. Each is added only when its text
// found something. Each question's key and its choice order are what apply_ok_answers reads back:
// choice 0 is the first button.
std::vector<OkQuestion> StoredPdoEditor::ok_questions(const std::filesystem::path& file) const {
    std::vector<OkQuestion> questions = TableEditor::ok_questions(file);
    std::string pending_text;
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        if (!pending(t)) continue;
        const StoredPdoTab& tab = tabs_[t];
        const TClPdo& pdo = tab.pdos[*tab.selected_pdo];
        pending_text += "  " + entry_name(t, pdo, pdo.stored[*tab.selected_entry]) + ": now " +
                        tab.index_edit + "/" + tab.subindex_edit + "  " +
                        poscomp_bytes(tab.poscomp()) + "\n";
    }
    if (!pending_text.empty()) {
        questions.push_back({"apply_pending",
                             "Index, subindex or bytes were changed without \"Modify SDO\":\n" +
                                 pending_text + "Apply them to the entry, or discard them?",
                             {"Apply them", "Discard them"}});
    }
    std::string moved_text;
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        const StoredPdoTab& tab = tabs_[t];
        for (const TClPdo& pdo : tab.pdos) {
            for (const TClSdo& entry : pdo.stored) {
                if (!fenwarp::entry_moved(entry, pdo)) continue;
                // When the recorded cobid names no PDO of the tab, the text says so.
                // keep_with_their_pdo leaves such an entry in place.
                moved_text += "  " + entry_name(t, pdo, entry) + ": recorded for PDO " +
                              entry.recorded +
                              (pdo_with(tab, entry.recorded)
                                   ? std::string()
                                   : ", which is gone: it stays under PDO " + pdo.cobid) +
                              "\n";
            }
        }
    }
    if (!moved_text.empty()) {
        questions.push_back(
            {"stored_moved",
             "These entries are listed under another PDO than the one recorded for them (a "
             "change of rpdodef.xml moved them):\n" +
                 moved_text +
                 "Keep them with their PDO (moved back to it), or keep them where they are "
                 "listed now?",
             {"Keep them with their PDO", "Keep them where they are"}});
    }
    std::string orphan_text;
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        for (const auto& row : tabs_[t].orphans) orphan_text += "  " + orphan_name(t, row) + "\n";
    }
    if (!orphan_text.empty()) {
        questions.push_back(
            {"drop_orphans",
             "These rows of sdopdo.xml name a PDO that rpdodef.xml no longer has:\n" + orphan_text +
                 "Drop them, or keep them in sdopdo.xml as they are (the check reports them)?",
             {"Drop them", "Keep them in sdopdo.xml"}});
    }
    return questions;
}

Outcome StoredPdoEditor::apply_ok_answers(const std::filesystem::path& file,
                                          const OkAnswers& answers) {
    // Nothing of this dialog is applied unless the base class's answers succeeded.
    Outcome outcome = TableEditor::apply_ok_answers(file, answers);
    if (!outcome.done) return outcome;
    const auto chose = [&](const char* key, std::size_t choice) {
        const auto answer = answers.find(key);
        return answer != answers.end() && answer->second == choice;
    };
    // modify_sdo is run for each tab that has edits pending. A thrown Error, or a refusal, returns
    // a failure at once, carrying the first refusal text, if any.
    if (chose("apply_pending", 0)) {
        for (int t = 0; t < stored_pdo::tab_count; ++t) {
            if (!pending(t)) continue;
            MessageRecorder refusal;
            EntryOutcome applied = EntryOutcome::Done;
            try {
                applied = modify_sdo(t, refusal);
            } catch (const Error& error) {
                return Outcome::failure(Place{table().document}, error.what());
            }
            if (applied == EntryOutcome::Refused) {
                return Outcome::failure(
                    Place{table().document},
                    std::string("tab ") + stored_pdo::tab_names[t] + ", " + tabs_[t].index_edit +
                        "/" + tabs_[t].subindex_edit + ": " +
                        (refusal.texts.empty() ? std::string() : refusal.texts.front()) +
                        "; not saved");
            }
        }
    }
    if (chose("apply_pending", 1)) {
        for (int t = 0; t < stored_pdo::tab_count; ++t) discard_pending(t);
    }
    // Both change the map before the save: one undo step, so that a save
    // that then fails leaves them to be taken back.
    std::any before = state();
    const bool keep = chose("stored_moved", 0);
    const bool drop = chose("drop_orphans", 0);
    if (keep) keep_with_their_pdo();
    if (drop) {
        for (StoredPdoTab& tab : tabs_) tab.orphans.clear();
    }
    // When both were chosen, the single undo step carries the keep label.
    if (keep || drop)
        changed(keep ? "Keep with their PDO" : "Drop entries without PDO", std::move(before));
    return outcome;
}

// Each moved entry whose recorded cobid names a PDO of its tab goes to the end of that PDO's list.
// An entry whose recorded PDO is gone stays where it is.
void StoredPdoEditor::keep_with_their_pdo() {
    for (int t = 0; t < stored_pdo::tab_count; ++t) {
        StoredPdoTab& tab = tabs_[t];
        for (std::size_t p = 0; p < tab.pdos.size(); ++p) {
            std::vector<TClSdo>& stored = tab.pdos[p].stored;
            for (std::size_t n = 0; n < stored.size();) {
                const std::optional<std::size_t> home = fenwarp::entry_moved(stored[n], tab.pdos[p])
                                                            ? pdo_with(tab, stored[n].recorded)
                                                            : std::nullopt;
                if (!home) {
                    ++n;
                    continue;
                }
                tab.pdos[*home].stored.push_back(stored[n]);
                // n is not advanced after the erase, because the next entry has shifted into slot
                // n.
                stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(n));
            }
        }
        // The entry list box shows the selected PDO's entries afresh.
        if (tab.selected_pdo) pdo_click(t, tab.selected_pdo);
    }
}

}  // namespace fenwarp
