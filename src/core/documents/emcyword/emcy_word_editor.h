#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/emcyword/emcy_word.h"
#include "core/documents/emcyword/word_tree.h"
#include "core/documents/table/table_editor.h"
#include "core/messages.h"

namespace fenwarp {

// The three word fields of a page, as typed.
struct WordFields {
    std::string index_addrm;  // Eindex_addrmA / Eindex_addrmB
    std::string subindex;     // EsubindexA / EsubindexB
    std::string devid;        // EdevidA / EdevidB

    bool operator==(const WordFields&) const = default;
};

// The four bit fields of a page, as typed.
struct BitFields {
    std::string b0;          // Eb0A / Eb0B, "Mask Byte 1"
    std::string b1;          // Eb1A / Eb1B, the second mask
    std::string emcy_byte1;  // EposcompA / EposcompB, "Emcy byte 1"
    std::string emcy_byte2;  // EposcompA2 / EposcompB2, "Emcy Byte 2"

    bool operator==(const BitFields&) const = default;
};

// One notebook page: page 0 "Can0" holds the words fed by EMCYs on CAN 0
// (extdata 0), page 1 "Can1" those fed by EMCYs on CAN 1 (extdata 1).
struct EmcyWordPage {
    std::vector<TClWEmcy> words;
    WordTree tree;
    WordFields word_fields;
    BitFields bit_fields;

    bool operator==(const EmcyWordPage&) const = default;
};

// What Modify did.
enum class WordEdit {
    Nothing,       // no node selected
    Stored,        // the word's key, or the bit's masks and poscomp, stored
    Refused,       // "Index Not Valid": nothing stored
    NotConverted,  // a bit's masks stored, poscomp kept: an EMCY byte is no integer
};

// State of the "Define EMCY Word" dialog: both pages' word lists and trees,
// their fields and the two group captions. Texts are kept as typed; only the
// save converts the word keys, to order them.
class EmcyWordEditor : public TableEditor {
  public:
    static constexpr const char* initial_word_caption = "Word n°  Emcy Define ";
    static constexpr const char* initial_bit_caption = "Mask BIT n°  Define";

    EmcyWordEditor();

    std::array<EmcyWordPage, 2> pages;
    // The captions of the word groups and of the bit groups, the same on both
    // pages.
    std::string word_group_caption = initial_word_caption;
    std::string bit_group_caption = initial_bit_caption;

    const TableDescription& table() const override;

    // Empties both lists and trees, leaving nothing selected, and clears the
    // seven fields of both pages.
    void reset();
    // Selects node n of the page's tree (nothing: no node) and shows it: both
    // pages' group captions, the word's fields and, for a bit node, its masks
    // and EMCY byte numbers; a word node clears the bit fields.
    void show_node(int page, std::optional<std::size_t> node);
    // Whether a word key may be stored in the page's list: no text empty, and
    // no other word of the list (the modified one aside) with the same texts.
    bool word_check(int page, const WordFields& key,
                    std::optional<std::size_t> modified = std::nullopt) const;

    // New: a word with the page's word fields and empty bits, captioned one
    // past the last word node (W0 on an empty page). Its word node becomes
    // the selected node, so the fields typed for it are not left pending on
    // the node selected before. Returns its caption number, or nothing when
    // the key was refused ("Index Not Valid" shown).
    std::optional<int> new_word(int page, Messages& messages);
    // Modify: the selected word node takes the page's word fields (checked as
    // a modification), or the selected bit node the page's bit fields.
    WordEdit modify(int page, Messages& messages);

    // What a node of the page's tree reads: a word node its caption, then
    // its key as typed ("W0  0x2201/1 dev 5"), a bit node "Bit 3".
    std::string node_caption(int page, std::size_t node) const;

    // Pending edits: fields changed without Modify, those a Modify of the
    // selected node would store. A word node: its word fields differ from
    // the word's key; a bit node: its bit fields differ from what the bit
    // shows. With no node selected nothing is pending (the word fields are
    // then for a New). The labels of the fields that differ.
    std::vector<std::string> pending_fields(int page) const;
    bool pending(int page) const { return !pending_fields(page).empty(); }
    // The node and its pending fields, as the view names them when it asks.
    std::string pending_question(int page) const;
    // Apply: stores the pending fields in the selected node as one step. A
    // word key is checked as Modify checks it; EMCY byte numbers are
    // converted only when they were changed, and one that does not convert
    // stores nothing. Refused and NotConverted show their message.
    WordEdit apply_pending(int page, Messages& messages);
    // Discard: the fields show the selected node again.
    void discard_pending(int page);

    // Changes since the last load or save, pending fields included.
    bool modified() const override;
    // Also discards the pending fields.
    void revert() override;
    // The key of OK's question about pending fields.
    static constexpr const char* pending_key = "apply_pending";
    // "apply_pending" when a page holds pending fields: {"Apply", "Discard"}.
    std::vector<OkQuestion> ok_questions(const std::filesystem::path& file) const override;
    // The next word after `after` whose fields Find looks in (the table's
    // find_fields: index_addrm, devid) hold the text; the place names the
    // first such field.
    std::optional<RecordPlace> find(const std::string& text,
                                    const std::optional<RecordPlace>& after) const override;
    // Delete: removes the word whose word node is selected; with a bit node
    // or nothing selected, nothing happens. The tree then selects the word
    // node now in that place, else the one before it, and shows it. Returns
    // whether a word was removed.
    bool delete_word(int page);

    // Reset, then every row of emcyword.xml on the page its extdata names, in
    // document order; a row naming neither page is left out. Nothing is
    // selected afterwards.
    LoadResult load(const std::filesystem::path& file) override;
    // The Can0 words, then the Can1 words, each in save_order(). Throws
    // Failure when a word key does not convert: a save then writes nothing.
    std::vector<TableRecord> document_records() const override;
    // Fills both pages from the sheet, as a load does; a workbook that gives
    // no word leaves the pages as they were.
    ImportResult import_workbook(const std::filesystem::path& workbook,
                                 WorkbookAccess& access) override;

  protected:
    // One line per word, Can0 list then Can1 list, in list order, no heading.
    CsvText csv_lines() const override;
    // Both pages and the group captions.
    std::any state() const override;
    // The fields show the selected nodes of the state put back, so an undo
    // leaves nothing pending.
    void restore(const std::any& state) override;
    Outcome apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers) override;

  private:
    void append(int page, TClWEmcy&& word);
    // Modify without recording a step.
    WordEdit modify_selected(int page, Messages& messages);
    // The fields of the page's selected node, the group captions untouched.
    void fill_fields(int page);
    // Stores the pending fields without a step or a message.
    WordEdit store_pending(int page);
    // Records `label` when the state differs from `before`.
    void record(const char* label, std::any before);
};

}  // namespace fenwarp
