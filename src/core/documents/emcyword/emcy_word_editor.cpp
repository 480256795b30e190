/*
 * Edits EMCY word definitions on two pages, each a list of words keyed by index_addrm, subindex
 * and devid, with bit definitions of masks b0, b1 and a packed poscomp. A tree per page selects
 * either a word or one of its bits; show_node and fill_fields copy the selected node into the
 * page's word or bit fields, and Modify, apply_pending and the OK answers copy them back. Every
 * change captures state() first and passes it to record, which adds an undo step only when pages
 * or captions differ. load and import_workbook route each record to a page by its direction field
 * and rebuild the pages through append.
 */
#include "core/documents/emcyword/emcy_word_editor.h"

#include <cstdint>

#include "core/documents/csv_export.h"
#include "core/documents/document_messages.h"
#include "core/documents/emcy/list_find.h"
#include "core/documents/emcyword/emcy_word_messages.h"
#include "core/documents/emcyword/emcy_word_order.h"
#include "core/documents/emcyword/emcy_word_record.h"
#include "core/documents/reading_problems.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"

namespace fenwarp {

namespace {

// poscomp is kept in 0 to 65535; every packed or shown value goes through modulo.
constexpr std::int64_t poscomp_range = 65536;

// What the word editor's undo keeps.
struct WordState {
    // The group captions are part of the undo state, so an undo also brings back the captions of
    // the node shown then.
    std::array<EmcyWordPage, 2> pages;
    std::string word_group_caption;
    std::string bit_group_caption;

    bool operator==(const WordState&) const = default;
};

// C++ % keeps the sign of the dividend: -1 % 65536 is -1, and adding the range gives 65535; 70000
// gives 4464.
std::int64_t modulo(std::int64_t value) {
    const std::int64_t rest = value % poscomp_range;
    return rest < 0 ? rest + poscomp_range : rest;
}

WordFields word_fields_of(const TClWEmcy& word) {
    return {word.index_addrm, word.subindex, word.devid};
}

// What the bit fields show for a bit: its masks, and its EMCY byte numbers
// while its poscomp converts (empty fields otherwise, as for a new word).
BitFields bit_fields_of(const ClEbm& bit) {
    BitFields fields{bit.b0, bit.b1, "", ""};
    if (const std::optional<std::int32_t> poscomp = to_int(bit.poscomp)) {
        // Example: poscomp "36" shows 2 and 4; "-1" becomes 65535 and shows 4095 and 15. A value
        // over 65535 shows its rest, so the fields can differ from the poscomp text.
        const std::int64_t value = modulo(*poscomp);
        fields.emcy_byte1 = std::to_string(value / 16);
        fields.emcy_byte2 = std::to_string(value % 16);
    }
    return fields;
}

}  // namespace

const TableDescription& EmcyWordEditor::table() const {
    return emcy_word_table();
}

void EmcyWordEditor::reset() {
    for (EmcyWordPage& page : pages) {
        page.words.clear();
        page.tree.clear();
        page.word_fields = {};
        page.bit_fields = {};
    }
}

void EmcyWordEditor::show_node(int page, std::optional<std::size_t> node) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    p.tree.select(node);
    // Without a selected node the captions and fields keep what they showed.
    if (!p.tree.selected()) return;
    const std::size_t n = *p.tree.selected();
    const std::optional<std::size_t> bit = bit_of_node(n);
    word_group_caption = "Word n°" + std::to_string(word_of_node(n)) + " Emcy Define ";
    // A word node has no bit number, so its bit caption reads "Mask BIT n° Define".
    bit_group_caption = "Mask BIT n°" + (bit ? std::to_string(*bit) : "") + " Define";
    fill_fields(page);
}

void EmcyWordEditor::fill_fields(int page) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    if (!p.tree.selected()) return;
    const std::size_t n = *p.tree.selected();
    const std::size_t word = word_of_node(n);
    const std::optional<std::size_t> bit = bit_of_node(n);
    p.word_fields = word_fields_of(p.words.at(word));
    // A word node empties the bit fields.
    p.bit_fields = bit ? bit_fields_of(p.words.at(word).bits.at(*bit)) : BitFields{};
}

void EmcyWordEditor::record(const char* label, std::any before) {
    // Both sides are WordState; comparing them keeps refused or no-op edits out of the undo
    // history.
    if (!(std::any_cast<const WordState&>(before) == std::any_cast<const WordState&>(state()))) {
        changed(label, std::move(before));
    }
}

bool EmcyWordEditor::word_check(int page, const WordFields& key,
                                std::optional<std::size_t> modified) const {
    // A key with any empty part is refused.
    if (key.index_addrm.empty() || key.subindex.empty() || key.devid.empty()) return false;
    const std::vector<TClWEmcy>& words = pages.at(static_cast<std::size_t>(page)).words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // `modified` is the word being overwritten, so a Modify that keeps its own key passes;
        // without a value every word is compared. Keys are compared only within the page.
        if (i != modified && word_fields_of(words[i]) == key) return false;
    }
    return true;
}

std::optional<int> EmcyWordEditor::new_word(int page, Messages& messages) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    // Refused before the state is captured, so nothing is recorded.
    if (!word_check(page, p.word_fields)) {
        messages.show(emcy_word_messages::index_not_valid);
        return std::nullopt;
    }
    std::any before = state();
    TClWEmcy word;
    word.index_addrm = p.word_fields.index_addrm;
    word.subindex = p.word_fields.subindex;
    word.devid = p.word_fields.devid;
    const std::optional<int> last = p.tree.last_word_number();
    // One past the tree's last word number, 0 on a tree without words.
    const int number = last ? *last + 1 : 0;
    p.tree.add_word(number);
    p.words.push_back(std::move(word));
    // Selecting the new word's node refills the fields and captions from the stored word.
    show_node(page, word_node(p.words.size() - 1));
    record("New word", std::move(before));
    return number;
}

WordEdit EmcyWordEditor::modify(int page, Messages& messages) {
    std::any before = state();
    // Read before the edit so the step label tells whether a bit or a word was edited.
    const std::optional<std::size_t> selected =
        pages.at(static_cast<std::size_t>(page)).tree.selected();
    const WordEdit done = modify_selected(page, messages);
    // NotConverted is recorded too: modify_selected writes b0 and b1 before it checks the byte
    // numbers.
    if (done == WordEdit::Stored || done == WordEdit::NotConverted) {
        record(selected && bit_of_node(*selected) ? "Modify bit" : "Modify word",
               std::move(before));
    }
    return done;
}

WordEdit EmcyWordEditor::modify_selected(int page, Messages& messages) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    if (!p.tree.selected()) return WordEdit::Nothing;
    const std::size_t n = *p.tree.selected();
    TClWEmcy& word = p.words.at(word_of_node(n));
    const std::optional<std::size_t> bit = bit_of_node(n);
    if (!bit) {
        // The edited word is left out of the comparison so it may keep its own key.
        if (!word_check(page, p.word_fields, word_of_node(n))) {
            messages.show(emcy_word_messages::index_not_valid);
            return WordEdit::Refused;
        }
        word.index_addrm = p.word_fields.index_addrm;
        word.subindex = p.word_fields.subindex;
        word.devid = p.word_fields.devid;
        return WordEdit::Stored;
    }
    ClEbm& definition = word.bits.at(*bit);
    definition.b0 = p.bit_fields.b0;
    definition.b1 = p.bit_fields.b1;
    for (const std::string* text : {&p.bit_fields.emcy_byte1, &p.bit_fields.emcy_byte2}) {
        // The first byte number that does not convert is named in the message; poscomp keeps its
        // old text.
        if (!to_int(*text)) {
            messages.show(emcy_word_messages::not_integer(*text));
            return WordEdit::NotConverted;
        }
    }
    // Byte 2 is added, not masked: 1 and 20 give 36, shown again as 2 and 4.
    const std::int64_t packed =
        std::int64_t{*to_int(p.bit_fields.emcy_byte1)} * 16 + *to_int(p.bit_fields.emcy_byte2);
    // Worked in 64 bits so byte1 × 16 cannot overflow; 4096 and 0 give 65536, stored as "0".
    definition.poscomp = std::to_string(modulo(packed));
    return WordEdit::Stored;
}

bool EmcyWordEditor::delete_word(int page) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    const std::optional<std::size_t> selected = p.tree.selected();
    // Only a word node can be deleted; with a bit node or nothing selected the page is untouched.
    if (!selected || bit_of_node(*selected)) return false;
    const std::size_t word = word_of_node(*selected);
    std::any before = state();
    p.words.erase(p.words.begin() + static_cast<long>(word));
    p.tree.remove_word(word);
    // The word that moved into the deleted index is shown; after deleting the last word, the one
    // before it; a page left empty gets no show_node call.
    if (word < p.words.size()) {
        show_node(page, word_node(word));
    } else if (word > 0) {
        show_node(page, word_node(word - 1));
    }
    record("Delete word", std::move(before));
    return true;
}

std::string EmcyWordEditor::node_caption(int page, std::size_t node) const {
    const EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    const WordTreeNode& shown = p.tree.nodes().at(node);
    // A node whose word is unset gets the tree caption only; word nodes add their key and devid.
    if (!shown.word) return shown.caption();
    const TClWEmcy& word = p.words.at(word_of_node(node));
    return shown.caption() + "  " + word.index_addrm + "/" + word.subindex + " dev " + word.devid;
}

std::vector<std::string> EmcyWordEditor::pending_fields(int page) const {
    const EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    const std::optional<std::size_t> node = p.tree.selected();
    // A selected word index past the list counts as nothing pending.
    if (!node || word_of_node(*node) >= p.words.size()) return {};
    const TClWEmcy& word = p.words[word_of_node(*node)];
    const emcy_word_messages::PageLabels& labels =
        emcy_word_messages::page_labels[static_cast<std::size_t>(page)];
    std::vector<std::string> pending;
    auto differ = [&](const std::string& typed, const std::string& held, const char* label) {
        if (typed != held) pending.emplace_back(label);
    };
    const std::optional<std::size_t> bit = bit_of_node(*node);
    if (!bit) {
        differ(p.word_fields.index_addrm, word.index_addrm, labels.index_addrm);
        differ(p.word_fields.subindex, word.subindex, labels.subindex);
        differ(p.word_fields.devid, word.devid, labels.devid);
        return pending;
    }
    // The held bit is compared as the text bit_fields_of shows: typing "02" where "2" is shown
    // counts as pending, as does any byte number typed while a poscomp that does not convert shows
    // empty fields.
    const BitFields held = bit_fields_of(word.bits.at(*bit));
    differ(p.bit_fields.b0, held.b0, emcy_word_messages::b0_label);
    differ(p.bit_fields.b1, held.b1, labels.b1);
    differ(p.bit_fields.emcy_byte1, held.emcy_byte1, emcy_word_messages::emcy_byte1_label);
    differ(p.bit_fields.emcy_byte2, held.emcy_byte2, emcy_word_messages::emcy_byte2_label);
    return pending;
}

// "Can1", W0  0x2201/1 dev 5, Bit 3: Mask Byte 1 changed without Modify.
std::string EmcyWordEditor::pending_question(int page) const {
    const EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    const std::optional<std::size_t> node = p.tree.selected();
    // No selection gives an empty question.
    if (!node) return {};
    std::string text = std::string("\"") + emcy_word_messages::page_captions[page] + "\", " +
                       node_caption(page, word_node(word_of_node(*node)));
    // For a bit node the word's caption comes first, then the bit's.
    if (bit_of_node(*node)) text += ", " + node_caption(page, *node);
    std::string fields;
    for (const std::string& label : pending_fields(page)) {
        fields += (fields.empty() ? "" : ", ") + label;
    }
    return text + ": " + fields + " changed without Modify.";
}

// Like modify_selected but without messages, and every check comes before any write, so a Refused
// or NotConverted result leaves the word or bit as it was.
WordEdit EmcyWordEditor::store_pending(int page) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    const std::optional<std::size_t> node = p.tree.selected();
    if (!node) return WordEdit::Nothing;
    TClWEmcy& word = p.words.at(word_of_node(*node));
    const std::optional<std::size_t> bit = bit_of_node(*node);
    if (!bit) {
        if (!word_check(page, p.word_fields, word_of_node(*node))) return WordEdit::Refused;
        word.index_addrm = p.word_fields.index_addrm;
        word.subindex = p.word_fields.subindex;
        word.devid = p.word_fields.devid;
        return WordEdit::Stored;
    }
    ClEbm& definition = word.bits.at(*bit);
    const BitFields held = bit_fields_of(definition);
    const BitFields& typed = p.bit_fields;
    std::string poscomp = definition.poscomp;
    // EMCY byte numbers left as shown keep poscomp's text as it is.
    if (typed.emcy_byte1 != held.emcy_byte1 || typed.emcy_byte2 != held.emcy_byte2) {
        const std::optional<std::int32_t> byte1 = to_int(typed.emcy_byte1);
        const std::optional<std::int32_t> byte2 = to_int(typed.emcy_byte2);
        if (!byte1 || !byte2) return WordEdit::NotConverted;
        // Example: poscomp 65537 shows 0 and 1; leaving those fields keeps "65537", retyping them
        // as 0 and 2 stores "2".
        poscomp = std::to_string(modulo(std::int64_t{*byte1} * 16 + *byte2));
    }
    definition = {typed.b0, typed.b1, poscomp};
    return WordEdit::Stored;
}

WordEdit EmcyWordEditor::apply_pending(int page, Messages& messages) {
    std::any before = state();
    const BitFields typed = pages.at(static_cast<std::size_t>(page)).bit_fields;
    const WordEdit done = store_pending(page);
    if (done == WordEdit::Refused) messages.show(emcy_word_messages::index_not_valid);
    if (done == WordEdit::NotConverted) {
        // The message names the first byte number if it fails to convert, otherwise the second.
        const bool first = !to_int(typed.emcy_byte1);
        messages.show(emcy_word_messages::not_integer(first ? typed.emcy_byte1 : typed.emcy_byte2));
    }
    if (done == WordEdit::Stored) {
        // Refilling shows the stored values in their shown form: byte numbers 1 and 20 come back
        // as 2 and 4.
        fill_fields(page);
        record("Apply pending edits", std::move(before));
    }
    return done;
}

void EmcyWordEditor::discard_pending(int page) {
    fill_fields(page);
}

bool EmcyWordEditor::modified() const {
    // Fields typed without Modify count as a change that is not yet saved.
    return TableEditor::modified() || pending(0) || pending(1);
}

void EmcyWordEditor::revert() {
    // The fields are refilled first so no pending edit outlives the revert.
    for (int page = 0; page < 2; ++page) discard_pending(page);
    TableEditor::revert();
}

std::vector<OkQuestion> EmcyWordEditor::ok_questions(const std::filesystem::path& file) const {
    std::vector<OkQuestion> questions = TableEditor::ok_questions(file);
    std::vector<std::string> pages;
    for (int page = 0; page < 2; ++page) {
        // One text per page, empty where nothing is pending, so index 0 and 1 stay the two pages.
        pages.push_back(pending(page) ? pending_question(page) : std::string());
    }
    if (std::optional<OkQuestion> question = apply_pending_question(pages)) {
        questions.push_back(std::move(*question));
    }
    return questions;
}

Outcome EmcyWordEditor::apply_ok_answers(const std::filesystem::path& file,
                                         const OkAnswers& answers) {
    Outcome outcome = TableEditor::apply_ok_answers(file, answers);
    // Nothing more happens when the base class's answers did not succeed.
    if (!outcome.done) return outcome;
    const auto answer = answers.find(pending_key);
    if (answer == answers.end()) return outcome;
    // Answer 0 applies; any other value discards on both pages.
    if (answer->second != 0) {
        for (int page = 0; page < 2; ++page) discard_pending(page);
        return outcome;
    }
    // Both pages are applied, or neither, and then nothing is saved; the
    // fields stay as typed.
    std::any before = state();
    // Copied before any store, so a failure on page 1 also takes back what page 0 stored.
    const std::array<EmcyWordPage, 2> typed = pages;
    for (int page = 0; page < 2; ++page) {
        if (!pending(page)) continue;
        // Built before the store, while the fields still differ from the held node.
        const std::string where = pending_question(page);
        const WordEdit done = store_pending(page);
        if (done == WordEdit::Stored) continue;
        pages = typed;
        const std::string reason = done == WordEdit::Refused
                                       ? std::string(emcy_word_messages::index_not_valid) +
                                             ": the key is empty or another word's"
                                       : "an EMCY byte number is not a valid integer value";
        return Outcome::failure(Place{table().document}, where + " " + reason + "; nothing saved");
    }
    // Only after both pages stored are the fields refilled, and one undo step covers both.
    for (int page = 0; page < 2; ++page) fill_fields(page);
    record("Apply pending edits", std::move(before));
    return outcome;
}

std::optional<RecordPlace> EmcyWordEditor::find(const std::string& text,
                                                const std::optional<RecordPlace>& after) const {
    std::vector<RecordPlace> places;
    for (int page = 0; page < 2; ++page) {
        const std::size_t count = pages[static_cast<std::size_t>(page)].words.size();
        for (std::size_t word = 0; word < count; ++word) {
            // Each word of page 0, then of page 1, in list order; the field is named only on the
            // place found.
            places.push_back({page, word, std::nullopt, {}});
        }
    }
    const std::vector<std::size_t> fields = table().find_positions();
    // The first field Find looks in that holds the text; nothing when none.
    auto holding = [&](const RecordPlace& place) -> std::optional<std::size_t> {
        const TableRecord record = word_record(
            pages[static_cast<std::size_t>(place.page)].words[place.position], place.page);
        for (std::size_t f : fields) {
            // contains_text finds nothing in an empty text search, so an empty Find matches no
            // word.
            if (contains_text(record.at(f), text)) return f;
        }
        return std::nullopt;
    };
    std::optional<RecordPlace> found = find_next(
        places, after, [&](const RecordPlace& place) { return holding(place).has_value(); });
    // holding runs again on the found place to name the field that matched.
    if (found) found->field = table().attributes[*holding(*found)];
    return found;
}

void EmcyWordEditor::append(int page, TClWEmcy&& word) {
    EmcyWordPage& p = pages.at(static_cast<std::size_t>(page));
    // The tree number is the word's position, so loaded or imported words are numbered 0, 1, 2 in
    // order.
    p.tree.add_word(static_cast<int>(p.words.size()));
    p.words.push_back(std::move(word));
}

EmcyWordEditor::EmcyWordEditor() {
    // A fresh, empty editor starts as saved, not modified.
    mark_saved();
}

std::any EmcyWordEditor::state() const {
    return WordState{pages, word_group_caption, bit_group_caption};
}

void EmcyWordEditor::restore(const std::any& state) {
    const auto& kept = std::any_cast<const WordState&>(state);
    pages = kept.pages;
    word_group_caption = kept.word_group_caption;
    bit_group_caption = kept.bit_group_caption;
    // Refilling from the restored selections makes the fields match the held words, so an undo
    // leaves nothing pending.
    for (int page = 0; page < 2; ++page) fill_fields(page);
}

LoadResult EmcyWordEditor::load(const std::filesystem::path& file) {
    reset();
    LoadResult result;
    const std::size_t d = table().direction_field;
    auto take = [&](std::size_t number, TableRecord&& record) {
        const RecordPage page = record_page(record);
        // A direction field that does not convert throws Failure naming the record number, the
        // attribute and its text.
        if (!page.converts) {
            throw Failure(
                reading::not_a_number(table().document, number, table().attributes[d], record[d]));
        }
        // A row that names neither page is left out; the next save drops it.
        if (!page.page) return;
        append(*page.page, record_word(record));
        ++result.records;
    };
    result.outcome = read_records(table(), file, take, document_messages::not_found,
                                  document_messages::read_error);
    // Runs whatever the outcome, so the words read before a fault become the saved state.
    mark_saved();
    return result;
}

std::vector<TableRecord> EmcyWordEditor::document_records() const {
    std::vector<TableRecord> records;
    for (int page = 0; page < 2; ++page) {
        const std::vector<TClWEmcy>& words = pages[static_cast<std::size_t>(page)].words;
        // Page 0 first; within a page, the order save_order gives, not list order.
        for (std::size_t i : save_order(words, page))
            records.push_back(word_record(words[i], page));
    }
    return records;
}

CsvText EmcyWordEditor::csv_lines() const {
    CsvText csv;
    for (int page = 0; page < 2; ++page) {
        // Unlike document_records, the CSV keeps each page's list order.
        for (const TClWEmcy& word : pages[static_cast<std::size_t>(page)].words) {
            csv.add_line(word_record(word, page));
        }
    }
    return csv;
}

ImportResult EmcyWordEditor::import_workbook(const std::filesystem::path& workbook,
                                             WorkbookAccess& access) {
    // A workbook that gives no word leaves the pages as they were.
    std::any before = state();
    reset();
    std::size_t placed = 0;
    std::vector<SkippedRecord> skipped;
    auto read = [&](const WorkbookQuery& sheet) -> StopReason {
        TableRecord record(table().field_count());
        for (std::size_t f = 0; f < record.size(); ++f) record[f] = sheet.field_text(f);
        const RecordPage page = record_page(record);
        const std::string& extdata = record[table().direction_field];
        // A direction text that does not convert stops the import at this record.
        if (!page.converts)
            return not_a_number(table().attributes[table().direction_field], extdata);
        if (!page.page) {
            // The sheet position counts from 0; the skipped record is reported counting from 1.
            skipped.push_back({sheet.position() + 1, "extdata " + extdata + " names no page"});
            return std::nullopt;
        }
        append(*page.page, record_word(record));
        ++placed;
        return std::nullopt;
    };
    ImportResult result = import_table(access, workbook, table(), read);
    // Replaced by the count of words placed, which leaves out records naming neither page.
    result.records_taken = placed;  // a record naming neither page is left out
    result.skipped.insert(result.skipped.end(), skipped.begin(), skipped.end());
    // Recorded without comparing states, since at least one word was placed.
    if (placed > 0) changed("Import", std::move(before));
    if (placed == 0) {
        // With no word placed the pages, selections and captions go back to `before`, and an
        // import that ran to its end is reported as stopped.
        restore(before);
        if (result.status == ImportStatus::Completed) {
            result.stop(ImportStatus::Stopped,
                        {Place{workbook.string()},
                         "no record names the Can0 or the Can1 page (extdata 0 or 1)"});
        }
    }
    return result;
}

}  // namespace fenwarp
