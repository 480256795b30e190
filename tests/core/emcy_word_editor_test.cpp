// The EMCY word map's editor: its pages, trees and fields, and emcyword.xml.
#include "core/documents/emcyword/emcy_word_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bank_test_project.h"
#include "core/documents/reading_problems.h"
#include "core/error.h"
#include "test_support.h"

namespace fenwarp {
namespace {

using Texts = std::vector<std::string>;

// A row of emcyword.xml with empty bits but `bit_attributes` in place.
std::string word_xml(const std::string& extdata, const std::string& index,
                     const std::string& sub = "1", const std::string& dev = "4",
                     const std::string& element = "row") {
    // The caller sets the element name, key attributes and extdata. All 48 bit attributes, three
    // for each of the 16 bits, are present and empty; the load fault test shows that a row missing
    // one of them fails to load.
    std::string text = "<" + element + " index_addrm=\"" + index + "\" subindex=\"" + sub +
                       "\" extdata=\"" + extdata + "\" devid=\"" + dev + "\"";
    for (int bit = 0; bit < 16; ++bit) {
        for (const char* suffix : {"_b0", "_b1", "_poscomp"}) {
            text += " bit" + std::to_string(bit) + suffix + "=\"\"";
        }
    }
    return text + "/>";
}

// Each test gets its own temporary directory and emcyword.xml path. `result` keeps the outcome of
// the last load.
class EmcyWordEditorTest : public ::testing::Test {
  protected:
    void load(const std::string& rows) {
        // Wraps the rows in the emcyword root and loads them from disk, so every load goes through
        // the file reader.
        test::write_file(file, "<emcyword>" + rows + "</emcyword>");
        result = editor.load(file);
    }
    EmcyWordPage& page(int p) { return editor.pages[static_cast<std::size_t>(p)]; }
    // Collects only word nodes; the 16 bit nodes under each word are skipped.
    Texts word_captions(int p) {
        Texts captions;
        for (const WordTreeNode& node : page(p).tree.nodes()) {
            if (node.word) captions.push_back(node.caption());
        }
        return captions;
    }
    // Adds a word through New, with the page's fields typed first.
    std::optional<int> add(int p, const std::string& index, const std::string& sub = "1",
                           const std::string& dev = "4") {
        // WordFields hold index_addrm, subindex and devid in that order. Messages go to the
        // fixture's recorder, so tests can check that none was given.
        page(p).word_fields = {index, sub, dev};
        // Gives the new word's number, or no value when New refuses the key.
        return editor.new_word(p, messages);
    }
    // The saved (index_addrm, subindex, devid) of each row, in file order.
    Texts saved_keys() {
        // Saves, then reads the file back with a fresh editor, so the keys follow the written
        // order and not the editor's lists.
        EXPECT_TRUE(editor.save_document(file).done);
        EmcyWordEditor reread;
        reread.load(file);
        Texts keys;
        for (const EmcyWordPage& p : reread.pages) {
            for (const TClWEmcy& w : p.words) {
                // devid leads each text because it is the first key of the save order.
                keys.push_back(w.devid + "/" + w.index_addrm + "/" + w.subindex);
            }
        }
        return keys;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "emcyword.xml";
    EmcyWordEditor editor;
    MessageRecorder messages;
    LoadResult result;
};

TEST_F(EmcyWordEditorTest, LoadPutsEachRowOnThePageItsExtdataNames) {
    // Stale typed fields and a stray tree word are set up beforehand to show that load clears
    // them.
    page(0).word_fields = {"stale", "1", "2"};
    page(1).tree.add_word(9);
    // extdata 1 and 0x1 both land on Can1, so extdata is read as a number. 0 lands on Can0. 7
    // names no page and is dropped, leaving 3 records. The "entry" element loads like "row".
    load(word_xml("1", "0x2000") + word_xml("0", "0x2100", "1", "4", "entry") +
         word_xml("7", "0x2200") + word_xml("0x1", "0x2300"));
    EXPECT_TRUE(result.outcome.clean());
    EXPECT_TRUE(result.outcome.warnings.empty());
    EXPECT_EQ(result.records, 3u);
    EXPECT_EQ(word_captions(1), (Texts{"W0", "W1"}));
    EXPECT_EQ(word_captions(0), (Texts{"W0"}));
    EXPECT_EQ(page(1).words[1].index_addrm, "0x2300");
    EXPECT_EQ(page(0).words[0].index_addrm, "0x2100");
    // Each word gives 17 nodes, the word followed by bits 0 to 15. Two words make 34 nodes, and
    // node 16 is the first word's Bit 15.
    EXPECT_EQ(page(1).tree.nodes().size(), 34u);
    EXPECT_EQ(page(1).tree.nodes()[16].caption(), "Bit 15");
    // After a load, no page has a selection or typed word fields.
    for (const EmcyWordPage& p : editor.pages) {
        EXPECT_FALSE(p.tree.selected());
        EXPECT_EQ(p.word_fields, WordFields{});
    }
    // The Can0 word is written first; the row naming no page is gone.
    EXPECT_EQ(saved_keys(), (Texts{"4/0x2100/1", "4/0x2000/1", "4/0x2300/1"}));
}

TEST_F(EmcyWordEditorTest, LoadFaultsSayWhatHappenedAndKeepTheWordsBeforeThem) {
    struct Case {
        const char* name;
        std::string content;  // nothing written when empty
        bool done;
        const char* message;
        std::size_t words;  // on the Can1 page
        Place place;
    };
    std::string missing_attribute = word_xml("1", "0x2000") + word_xml("1", "0x2001");
    const std::string last = " bit15_poscomp=\"\"";
    // rfind finds the last occurrence, which belongs to the second row, so the fault comes at
    // record 2 after one word was read.
    missing_attribute.erase(missing_attribute.rfind(last), last.size());
    const Case cases[] = {
        {"missing", "", true, "File XML not found", 0,
         reading::missing_document("emcyword.xml").place},
        {"malformed", "<emcyword><row", false, "Error in reading file XML", 0,
         Place{"emcyword.xml"}},
        {"attribute", "<emcyword>" + missing_attribute + "</emcyword>", false,
         "Error in reading file XML", 1,
         reading::missing_attribute("emcyword.xml", 2, "bit15_poscomp").place},
        {"extdata", "<emcyword>" + word_xml("1", "1") + word_xml("one", "2") + "</emcyword>", false,
         "Error in reading file XML", 1,
         reading::not_a_number("emcyword.xml", 2, "extdata", "one").place},
    };
    for (const Case& c : cases) {
        // Removed so that the missing case finds no file; the other cases write theirs.
        std::filesystem::remove(file);
        if (!c.content.empty()) test::write_file(file, c.content);
        // Five words left from before show that a load empties the page even when it then fails.
        page(1).words.resize(5);  // what an earlier show left
        messages.clear();
        const Outcome loaded = editor.load(file).outcome;
        EXPECT_EQ(loaded.done, c.done) << c.name;
        EXPECT_EQ(test::all_headlines(loaded), Texts{c.message}) << c.name;
        // A missing file is done with a warning; each other fault fails with an error.
        const Problem& problem = c.done ? loaded.warnings.at(0) : loaded.errors.at(0);
        EXPECT_EQ(problem.place.document, c.place.document) << c.name;
        // Where the expected place has no record, only the document is compared.
        if (c.place.record != 0) {
            EXPECT_EQ(problem.place, c.place) << c.name;
        }
        EXPECT_EQ(page(1).words.size(), c.words) << c.name;
        // The tree keeps 17 nodes for every word that remains, so it stays in step with the list.
        EXPECT_EQ(page(1).tree.nodes().size(), 17 * c.words) << c.name;
    }
}

TEST_F(EmcyWordEditorTest, NewNumbersOnePastTheLastWordNode) {
    for (const char* index : {"1", "2", "3"}) EXPECT_TRUE(add(1, index));
    EXPECT_EQ(word_captions(1), (Texts{"W0", "W1", "W2"}));
    // word_node(2) is the last word, W2.
    editor.show_node(1, word_node(2));
    EXPECT_TRUE(editor.delete_word(1));
    // New numbers one past the highest remaining word node, so once W2 is gone the next word is W2
    // again.
    EXPECT_EQ(add(1, "4"), 2);
    EXPECT_EQ(word_captions(1), (Texts{"W0", "W1", "W2"}));
    editor.show_node(1, word_node(0));
    EXPECT_TRUE(editor.delete_word(1));
    // After W0 is deleted, W1 and W2 remain; the gap at 0 is not reused, and the new word is W3.
    EXPECT_EQ(add(1, "5"), 3);
    EXPECT_EQ(word_captions(1), (Texts{"W1", "W2", "W3"}));
    EXPECT_EQ(add(0, "1"), 0);  // each page numbers its own words
    EXPECT_TRUE(messages.texts.empty());
}

// New selects the word it adds, so the fields typed for it are not left
// pending on the node selected before; the bit fields are not used.
TEST_F(EmcyWordEditorTest, NewTakesTheWordFieldsAndSelectsTheNewWord) {
    add(1, "0x2000", "1", "4");
    // Node 3 is bit 2 of word 0. Without the new word being selected, the typed key would sit as a
    // pending change of that node.
    editor.show_node(1, 3);
    page(1).word_fields = {"0x2001", "2", "5"};
    // Bit fields typed before New are not stored. The new word's 16 bits stay empty and the fields
    // are cleared.
    page(1).bit_fields = {"7", "8", "9", "10"};
    EXPECT_EQ(editor.new_word(1, messages), 1);
    const TClWEmcy& added = page(1).words[1];
    EXPECT_EQ(key_texts(added), (WordKeyTexts{"0x2001", "2", "5"}));
    for (const ClEbm& bit : added.bits) EXPECT_EQ(bit, ClEbm{});
    EXPECT_EQ(page(1).tree.selected(), word_node(1));
    EXPECT_EQ(page(1).word_fields, (WordFields{"0x2001", "2", "5"}));
    EXPECT_EQ(page(1).bit_fields, BitFields{});
    EXPECT_FALSE(editor.pending(1));
}

TEST_F(EmcyWordEditorTest, TheWordCheckRefusesEmptyAndRepeatedKeysOfThePage) {
    add(1, "0x2000", "1", "4");
    // Each of the three key texts must be non-empty, and the whole key must not repeat one already
    // on the page.
    const WordFields refused[] = {
        {"", "1", "4"}, {"0x2000", "", "4"}, {"0x2000", "1", ""}, {"0x2000", "1", "4"}};
    for (const WordFields& key : refused) {
        messages.clear();
        page(1).word_fields = key;
        EXPECT_FALSE(editor.new_word(1, messages)) << key.index_addrm << key.subindex;
        EXPECT_EQ(messages.texts, Texts{"Index Not Valid"});
    }
    EXPECT_EQ(page(1).words.size(), 1u);
    messages.clear();
    EXPECT_TRUE(add(0, "0x2000", "1", "4"));   // the other page is another list
    EXPECT_TRUE(add(1, "8192", "1", "4"));     // compared as texts
    EXPECT_TRUE(add(1, "0x2000", "1", "4 "));  // a blank is a character
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EmcyWordEditorTest, ModifyOfAWordNodeChecksItAsAModification) {
    add(0, "0x2000");
    add(0, "0x2001");
    // Showing a word node copies its stored key into the fields.
    editor.show_node(0, word_node(1));
    EXPECT_EQ(page(0).word_fields, (WordFields{"0x2001", "1", "4"}));
    EXPECT_EQ(editor.modify(0, messages), WordEdit::Stored);  // its own texts pass
    page(0).word_fields.index_addrm = "0x2000";
    // Taking word 0's key is refused with a message, and word 1 keeps its old index.
    EXPECT_EQ(editor.modify(0, messages), WordEdit::Refused);
    EXPECT_EQ(messages.texts, Texts{"Index Not Valid"});
    EXPECT_EQ(page(0).words[1].index_addrm, "0x2001");
    page(0).word_fields = {"0x3000", "0", "9"};
    EXPECT_EQ(editor.modify(0, messages), WordEdit::Stored);
    EXPECT_EQ(key_texts(page(0).words[1]), (WordKeyTexts{"0x3000", "0", "9"}));
    EXPECT_EQ(word_captions(0), (Texts{"W0", "W1"}));
    // With no node selected, Modify has nothing to store into.
    page(0).tree.select(std::nullopt);
    EXPECT_EQ(editor.modify(0, messages), WordEdit::Nothing);
}

TEST_F(EmcyWordEditorTest, ModifyOfABitNodePacksTheEmcyBytesAndShowsThemAgain) {
    add(1, "1");
    add(1, "2");
    struct Case {
        const char* byte1;
        const char* byte2;
        const char* poscomp;
        const char* shown1;
        const char* shown2;
    };
    // poscomp is byte1 × 16 + byte2 modulo 65536, and it is shown back as poscomp / 16 and poscomp
    // % 16. For example, 1 and 20 give 36, shown as 2 and 4. 0x10 and $F read as 16 and 15 and
    // give 271. 4096 and 1 give 65537, kept as 1. -1 and 0 give 65520, shown as 4095 and 0.
    // 2147483647 and 15 wrap to 65535.
    const Case cases[] = {
        {"2", "5", "37", "2", "5"},        {"1", "20", "36", "2", "4"},
        {"0x10", "$F", "271", "16", "15"}, {"4096", "1", "1", "0", "1"},
        {"-1", "0", "65520", "4095", "0"}, {"2147483647", "15", "65535", "4095", "15"},
    };
    // A word's own node comes first, so bit 3 of word 1 is word_node(1) + 4.
    const std::size_t bit3 = word_node(1) + 4;
    for (const Case& c : cases) {
        editor.show_node(1, bit3);
        // The masks are stored as typed, the leading blank kept and the empty one left empty.
        page(1).bit_fields = {" 0xFF", "", c.byte1, c.byte2};
        EXPECT_EQ(editor.modify(1, messages), WordEdit::Stored) << c.byte1;
        const ClEbm& stored = page(1).words[1].bits[3];
        EXPECT_EQ(stored, (ClEbm{" 0xFF", "", c.poscomp})) << c.byte1;
        // Showing the word and then the bit again refills the fields from the stored poscomp, so
        // the shown bytes are derived rather than kept from typing.
        editor.show_node(1, word_node(1));
        editor.show_node(1, bit3);
        EXPECT_EQ(page(1).bit_fields, (BitFields{" 0xFF", "", c.shown1, c.shown2})) << c.byte1;
    }
    EXPECT_TRUE(messages.texts.empty());
    // Bit 3 of word 0 is untouched.
    EXPECT_EQ(page(1).words[0].bits[3], ClEbm{});
}

TEST_F(EmcyWordEditorTest, ABitWhoseEmcyBytesDoNotConvertKeepsItsPoscomp) {
    add(0, "1");
    // Node 1 is bit 0 of word 0. The bytes 3 and 4 give poscomp 3 × 16 + 4 = 52.
    editor.show_node(0, 1);
    page(0).bit_fields = {"1", "2", "3", "4"};
    editor.modify(0, messages);
    page(0).bit_fields = {"5", "6", "3", "four"};
    // When an EMCY byte does not convert, Modify still stores the new masks 5 and 6 but keeps the
    // old poscomp 52. It returns NotConverted and the message quotes the text.
    EXPECT_EQ(editor.modify(0, messages), WordEdit::NotConverted);
    EXPECT_EQ(messages.texts, Texts{"'four' is not a valid integer value"});
    EXPECT_EQ(page(0).words[0].bits[0], (ClEbm{"5", "6", "52"}));
}

TEST_F(EmcyWordEditorTest, ShowNodeFillsThePageAndBothPagesCaptions) {
    load(word_xml("0", "0x2000", "1", "4") + word_xml("0", "0x2001", "2", "5"));
    // Bits set straight on the stored word: 0x25 converts to 37, while "lots" does not convert.
    page(0).words[1].bits[2] = {"0xF0", "x0F", "0x25"};
    page(0).words[1].bits[4] = {"1", "", "lots"};
    // Before any node is shown, both captions have an empty number.
    EXPECT_EQ(editor.word_group_caption, "Word n°  Emcy Define ");
    EXPECT_EQ(editor.bit_group_caption, "Mask BIT n°  Define");

    // word_node(1) + 3 is bit 2 of word 1. The word caption takes 1 and the bit caption takes 2.
    editor.show_node(0, word_node(1) + 3);
    EXPECT_EQ(editor.word_group_caption, "Word n°1 Emcy Define ");
    EXPECT_EQ(editor.bit_group_caption, "Mask BIT n°2 Define");
    EXPECT_EQ(page(0).word_fields, (WordFields{"0x2001", "2", "5"}));
    // Masks are shown as stored, even "x0F"; poscomp 0x25 = 37 shows as 2 and 5.
    EXPECT_EQ(page(0).bit_fields, (BitFields{"0xF0", "x0F", "2", "5"}));

    editor.show_node(0, word_node(1) + 5);  // a poscomp that does not convert
    // A poscomp that does not convert leaves both EMCY byte fields empty, while the masks still
    // show.
    EXPECT_EQ(page(0).bit_fields, (BitFields{"1", "", "", ""}));

    editor.show_node(0, word_node(1));
    EXPECT_EQ(editor.word_group_caption, "Word n°1 Emcy Define ");
    // On a word node the bit caption loses its number, the word caption keeps its own, and the bit
    // fields are cleared.
    EXPECT_EQ(editor.bit_group_caption, "Mask BIT n° Define");
    EXPECT_EQ(page(0).bit_fields, BitFields{});

    page(0).word_fields = {"typed", "", ""};
    editor.show_node(0, std::nullopt);  // nothing selected: nothing shown
    EXPECT_EQ(page(0).word_fields, (WordFields{"typed", "", ""}));
    // The other page is left as it was.
    EXPECT_EQ(page(1).word_fields, WordFields{});
}

TEST_F(EmcyWordEditorTest, DeleteRemovesOnlyAWordAndShowsTheNodeTakingItsPlace) {
    for (const char* index : {"1", "2", "3"}) add(1, index);
    // The selection is cleared first, so the first Delete has no node.
    editor.show_node(1, std::nullopt);
    EXPECT_FALSE(editor.delete_word(1));  // nothing selected
    editor.show_node(1, word_node(1) + 1);
    EXPECT_FALSE(editor.delete_word(1));  // a bit node
    EXPECT_EQ(page(1).words.size(), 3u);

    editor.show_node(1, word_node(1));
    // Deleting the middle word moves "3" to index 1 under its caption W2. Its node, now at
    // word_node(1), is selected and shown.
    EXPECT_TRUE(editor.delete_word(1));
    EXPECT_EQ(word_captions(1), (Texts{"W0", "W2"}));
    EXPECT_EQ(page(1).words[1].index_addrm, "3");
    EXPECT_EQ(page(1).tree.selected(), word_node(1));
    EXPECT_EQ(page(1).word_fields.index_addrm, "3");

    EXPECT_TRUE(editor.delete_word(1));  // the last word: the one before it
    EXPECT_EQ(page(1).tree.selected(), word_node(0));
    EXPECT_EQ(page(1).word_fields.index_addrm, "1");
    // Deleting the only word left empties the tree and leaves no selection.
    EXPECT_TRUE(editor.delete_word(1));
    EXPECT_FALSE(page(1).tree.selected());
    EXPECT_TRUE(page(1).tree.nodes().empty());
}

TEST_F(EmcyWordEditorTest, SaveOrdersEachPageByDevidIndexAndSubindex) {
    struct Case {
        const char* name;
        std::vector<WordFields> words;  // index_addrm, subindex, devid
        Texts saved;                    // devid/index_addrm/subindex
    };
    // Each page's words are written ordered by devid, then index_addrm, then subindex, compared as
    // numbers. 8192, 0x2000 and $2000 are one value, and among equal keys the word added later is
    // written first. In the last case -1 comes first and 1000000 last.
    const Case cases[] = {
        {"devid first",
         {{"0x1000", "1", "5"}, {"0x2000", "1", "3"}, {"0x3000", "1", "3"}},
         {"3/0x2000/1", "3/0x3000/1", "5/0x1000/1"}},
        {"subindex last",
         {{"0x2000", "2", "3"}, {"0x2000", "1", "3"}},
         {"3/0x2000/1", "3/0x2000/2"}},
        {"equal keys: later first",
         {{"8192", "1", "3"}, {"0x2000", "1", "3"}, {"$2000", "1", "3"}},
         {"3/$2000/1", "3/0x2000/1", "3/8192/1"}},
        {"above the ceiling in place",
         {{"1", "1", "1000000"}, {"2", "1", "7"}, {"0x7FFFFFFF", "1", "999999"}, {"3", "1", "-1"}},
         {"-1/3/1", "7/2/1", "999999/0x7FFFFFFF/1", "1000000/1/1"}},
    };
    for (const Case& c : cases) {
        editor.reset();
        // Every word goes on Can1.
        for (const WordFields& w : c.words) add(1, w.index_addrm, w.subindex, w.devid);
        EXPECT_EQ(saved_keys(), c.saved) << c.name;
        // The lists themselves keep their order.
        EXPECT_EQ(page(1).words.front().index_addrm, c.words.front().index_addrm) << c.name;
    }
}

TEST_F(EmcyWordEditorTest, AKeyThatDoesNotConvertFailsTheSaveBeforeAnyWrite) {
    // The file is written first, so the test can show that a failed save leaves it as it was.
    test::write_file(file, "<emcyword/>");
    add(0, "0x2000");
    // New accepts devid "4a"; it is the save that fails to convert it.
    add(1, "0x2000", "1", "4a");
    const Outcome saved = editor.save_document(file);
    EXPECT_FALSE(saved.done);
    ASSERT_EQ(saved.errors.size(), 1u);
    // The error's place names the document and the field. The reason calls the only Can1 word
    // "word 1".
    EXPECT_EQ(saved.errors[0].place, (Place{.document = "emcyword.xml", .field = "devid"}));
    EXPECT_EQ(saved.errors[0].reason, "word 1 of Can1: '4a' is not a valid integer value");
    // Can0's word converts but is not written either; the file keeps its old content.
    EXPECT_EQ(test::read_file(file), "<emcyword/>");
}

TEST_F(EmcyWordEditorTest, ANewWordIsSavedWithItsBitAttributesEmpty) {
    add(0, "0x2000", "3", "4");
    EXPECT_TRUE(editor.save_document(file).done);
    // A Can0 word is written with extdata 0, its key as typed and every bit attribute empty. The
    // root closes on the same line, followed by CRLF.
    std::string expected =
        "<emcyword><row index_addrm=\"0x2000\" subindex=\"3\" extdata=\"0\" "
        "devid=\"4\"";
    for (int bit = 0; bit < 16; ++bit) {
        for (const char* suffix : {"_b0", "_b1", "_poscomp"}) {
            expected += " bit" + std::to_string(bit) + suffix + "=\"\"";
        }
    }
    EXPECT_EQ(test::read_file(file), expected + "/></emcyword>\r\n");
}

TEST_F(EmcyWordEditorTest, ResetEmptiesBothPagesAndAnEmptyMapSavesABareRoot) {
    add(0, "1");
    add(1, "1");
    // Node 2 is bit 1 of Can1's word, so the reset also has a selection and typed fields to clear.
    editor.show_node(1, 2);
    page(0).bit_fields = {"1", "2", "3", "4"};
    editor.reset();
    for (const EmcyWordPage& p : editor.pages) {
        EXPECT_TRUE(p.words.empty());
        EXPECT_TRUE(p.tree.nodes().empty());
        EXPECT_FALSE(p.tree.selected());
        EXPECT_EQ(p.word_fields, WordFields{});
        EXPECT_EQ(p.bit_fields, BitFields{});
    }
    EXPECT_TRUE(editor.save_document(file).done);
    // An empty map saves as a self-closed root.
    EXPECT_EQ(test::read_file(file), "<emcyword/>\r\n");
}

// Every change of the dialog is one step: undone, the document is the one
// before it, byte for byte; redone, the one after it.
TEST_F(EmcyWordEditorTest, EveryChangeIsUndoneAndRedoneToTheSameDocumentBytes) {
    struct Operation {
        const char* label;
        std::function<void(EmcyWordEditor&, MessageRecorder&)> run;
    };
    // Each operation runs on a freshly loaded file: Can1 holds 0x2000 and 0x2200, and Can0 holds
    // 0x2100.
    const Operation operations[] = {
        {"New word",
         [](EmcyWordEditor& e, MessageRecorder& m) {
             e.pages[0].word_fields = {"0x2400", "3", "9"};
             e.new_word(0, m);
         }},
        {"Modify word",
         [](EmcyWordEditor& e, MessageRecorder& m) {
             e.show_node(1, word_node(1));
             e.pages[1].word_fields.devid = "12";
             e.modify(1, m);
         }},
        {"Modify bit",
         [](EmcyWordEditor& e, MessageRecorder& m) {
             e.show_node(1, word_node(0) + 4);
             e.pages[1].bit_fields = {"0xFF", "0x0F", "2", "5"};
             e.modify(1, m);
         }},
        {"Delete word",
         [](EmcyWordEditor& e, MessageRecorder&) {
             e.show_node(1, word_node(0));
             e.delete_word(1);
         }},
        {"Apply pending edits",
         [](EmcyWordEditor& e, MessageRecorder& m) {
             // word_node(0) + 16 is bit 15 of Can0's only word. apply_pending stores the typed
             // mask without a Modify.
             e.show_node(0, word_node(0) + 16);
             e.pages[0].bit_fields.b1 = "0x80";
             e.apply_pending(0, m);
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.label);
        load(word_xml("1", "0x2000") + word_xml("0", "0x2100") + word_xml("1", "0x2200"));
        // Saved before the operation, so each byte comparison is between two outputs of the
        // writer.
        ASSERT_TRUE(editor.save_document(file).done);
        const std::string before = test::read_file(file);
        op.run(editor, messages);
        ASSERT_TRUE(editor.can_undo());
        EXPECT_EQ(editor.undo_label(), op.label);
        ASSERT_TRUE(editor.save_document(file).done);
        const std::string after = test::read_file(file);
        // Each operation must change the saved bytes, or the undo check would prove nothing.
        EXPECT_NE(after, before);
        ASSERT_TRUE(editor.undo());
        // Undo also leaves no typed field pending on either page.
        EXPECT_FALSE(editor.pending(0) || editor.pending(1));
        ASSERT_TRUE(editor.save_document(file).done);
        EXPECT_EQ(test::read_file(file), before);
        ASSERT_TRUE(editor.redo());
        ASSERT_TRUE(editor.save_document(file).done);
        EXPECT_EQ(test::read_file(file), after);
        // None of the operations gives a message.
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST_F(EmcyWordEditorTest, AnOperationThatChangesNothingRecordsNoStep) {
    load(word_xml("1", "0x2000"));
    page(1).word_fields = {"0x2000", "1", "4"};
    EXPECT_FALSE(editor.new_word(1, messages));  // refused
    editor.show_node(1, word_node(0));
    EXPECT_EQ(editor.modify(1, messages), WordEdit::Stored);  // its own key again
    editor.show_node(1, 2);
    EXPECT_FALSE(editor.delete_word(1));  // a bit node
    // None of the three calls recorded an undo step, and the document is not marked modified.
    EXPECT_FALSE(editor.can_undo());
    EXPECT_FALSE(editor.modified());
}

// Pending: what a Modify of the selected node would store differs from what
// it holds.
TEST_F(EmcyWordEditorTest, PendingFieldsAreThoseOfTheSelectedNode) {
    load(word_xml("0", "0x2000", "1", "4") + word_xml("0", "0x2001", "1", "4"));
    // Nothing selected: the fields are for a New.
    page(0).word_fields = {"0x3000", "1", "4"};
    // With no node selected, typed fields are not pending.
    EXPECT_FALSE(editor.pending(0));
    editor.show_node(0, word_node(1));
    // Changing the shown word's subindex makes it pending. pending_fields names the field by its
    // label, and the question names the page, the word node's caption and the fields.
    page(0).word_fields.subindex = "2";
    EXPECT_EQ(editor.pending_fields(0), Texts{"Subindex SDO BUS 1"});
    EXPECT_EQ(editor.pending_question(0),
              "\"Can0\", W1  0x2001/1 dev 4: Subindex SDO BUS 1 changed without Modify.");
    // A pending field counts as a change of the document.
    EXPECT_TRUE(editor.modified());
    page(0).word_fields.subindex = "1";  // back to its text
    EXPECT_FALSE(editor.pending(0));
    page(0).bit_fields.b0 = "1";  // a word node stores no bit field
    EXPECT_FALSE(editor.pending(0));

    editor.show_node(0, word_node(1) + 4);  // bit 3
    page(0).bit_fields.emcy_byte2 = "5";
    page(0).bit_fields.b0 = "0x3";
    // b0 is now 0x3 where the stored bit is empty, and EMCY byte 2 was typed, so both bit fields
    // are named.
    EXPECT_EQ(editor.pending_fields(0), (Texts{"Mask Byte 1", "Emcy Byte 2"}));
    EXPECT_EQ(editor.pending_question(0),
              "\"Can0\", W1  0x2001/1 dev 4, Bit 3: Mask Byte 1, Emcy Byte 2 changed without "
              "Modify.");
    page(0).word_fields.devid = "77";  // a bit node's Modify stores no key
    EXPECT_EQ(editor.pending_fields(0).size(), 2u);
    // Discard refills the fields from the stored word and bit, so the bit fields are empty again
    // and devid is back to 4.
    editor.discard_pending(0);
    EXPECT_FALSE(editor.pending(0));
    EXPECT_EQ(page(0).bit_fields, BitFields{});
    EXPECT_EQ(page(0).word_fields.devid, "4");
    // With nothing pending and no stored change, the document is not modified.
    EXPECT_FALSE(editor.modified());
}

// Apply stores a bit's masks, and its EMCY byte numbers only when they were
// changed; one that does not convert stores nothing.
TEST_F(EmcyWordEditorTest, ApplyStoresTheBitWholeOrNothing) {
    load(word_xml("1", "0x2000"));
    // word_node(0) + 1 is bit 0.
    editor.show_node(1, word_node(0) + 1);
    page(1).bit_fields.b0 = "0x10";
    // The EMCY bytes were left empty as shown, so only the mask is stored and poscomp stays empty.
    EXPECT_EQ(editor.apply_pending(1, messages), WordEdit::Stored);
    EXPECT_EQ(page(1).words[0].bits[0], (ClEbm{"0x10", "", ""}));  // poscomp as it was
    page(1).bit_fields = {"0x20", "", "x", "1"};
    // "x" does not convert, so the mask 0x20 is not stored either, unlike Modify, which stores the
    // masks.
    EXPECT_EQ(editor.apply_pending(1, messages), WordEdit::NotConverted);
    EXPECT_EQ(messages.texts, Texts{"'x' is not a valid integer value"});
    EXPECT_EQ(page(1).words[0].bits[0], (ClEbm{"0x10", "", ""}));
    page(1).bit_fields.emcy_byte1 = "1";
    page(1).bit_fields.emcy_byte2 = "20";
    EXPECT_EQ(editor.apply_pending(1, messages), WordEdit::Stored);
    // 1 and 20 give 1 × 16 + 20 = 36, shown back as 2 and 4. The fields then match the store, and
    // nothing is pending.
    EXPECT_EQ(page(1).words[0].bits[0], (ClEbm{"0x20", "", "36"}));
    EXPECT_EQ(page(1).bit_fields, (BitFields{"0x20", "", "2", "4"}));
    EXPECT_FALSE(editor.pending(1));
}

TEST_F(EmcyWordEditorTest, OkAsksAboutPendingFieldsAndAppliesTheAnswer) {
    load(word_xml("0", "0x2000") + word_xml("1", "0x2000") + word_xml("1", "0x2001"));
    // The saved bytes are the baseline against which each answer is checked.
    ASSERT_TRUE(editor.save_document(file).done);
    const std::string saved = test::read_file(file);
    // No question is asked while nothing is pending.
    EXPECT_TRUE(editor.ok_questions(file).empty());

    // Bit 1 of Can0's word, with typed masks and EMCY bytes, makes Can0 pending.
    editor.show_node(0, word_node(0) + 2);
    page(0).bit_fields = {"0xF0", "", "3", "1"};
    const std::vector<OkQuestion> questions = editor.ok_questions(file);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].key, "apply_pending");
    EXPECT_EQ(questions[0].choices, (Texts{"Apply", "Discard"}));
    EXPECT_NE(questions[0].text.find("\"Can0\", W0  0x2000/1 dev 4, Bit 1"), std::string::npos)
        << questions[0].text;

    // With no answer to the question, the save does not go ahead: the file is unchanged and the
    // fields stay pending.
    EXPECT_FALSE(editor.save_on_ok(file, {}).done);  // Go back
    EXPECT_EQ(test::read_file(file), saved);
    EXPECT_TRUE(editor.pending(0));

    // A refused key on the other page: neither applied, nothing written.
    editor.show_node(1, word_node(1));
    // Can1's word 1 takes the key of word 0 on the same page.
    page(1).word_fields.index_addrm = "0x2000";
    // Answer 0 is Apply. Can1's key is refused, so Can0's bit is not stored either and nothing is
    // written; the error names the page and the word.
    const Outcome refused = editor.save_on_ok(file, {{"apply_pending", 0}});
    EXPECT_FALSE(refused.done);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors[0].reason.find("\"Can1\", W1"), std::string::npos);
    EXPECT_NE(refused.errors[0].reason.find("Index Not Valid"), std::string::npos);
    EXPECT_EQ(test::read_file(file), saved);
    EXPECT_EQ(page(0).words[0].bits[1], ClEbm{});
    EXPECT_TRUE(editor.pending(0) && editor.pending(1));

    // Answer 1 drops both pages' pending fields and saves the same bytes as before.
    EXPECT_TRUE(editor.save_on_ok(file, {{"apply_pending", 1}}).done);  // Discard
    EXPECT_EQ(test::read_file(file), saved);
    EXPECT_FALSE(editor.modified());

    editor.show_node(0, word_node(0) + 2);
    page(0).bit_fields = {"0xF0", "", "3", "1"};
    // Apply stores mask 0xF0 and poscomp 3 × 16 + 1 = 49 before writing.
    EXPECT_TRUE(editor.save_on_ok(file, {{"apply_pending", 0}}).done);  // Apply
    EXPECT_NE(test::read_file(file).find("bit1_b0=\"0xF0\" bit1_b1=\"\" bit1_poscomp=\"49\""),
              std::string::npos);
    EXPECT_FALSE(editor.modified());
}

TEST_F(EmcyWordEditorTest, WordNodesShowTheirKeyAsTyped) {
    load(word_xml("1", "0x2201", "1", "5"));
    // A word caption is its number, two blanks, index/subindex and "dev" with the devid; a bit
    // node is "Bit n".
    EXPECT_EQ(editor.node_caption(1, word_node(0)), "W0  0x2201/1 dev 5");
    EXPECT_EQ(editor.node_caption(1, word_node(0) + 4), "Bit 3");
    editor.show_node(1, word_node(0));
    // Typed fields do not change the caption until Modify stores them.
    page(1).word_fields = {"8705", "", "5"};  // typed, not stored
    EXPECT_EQ(editor.node_caption(1, word_node(0)), "W0  0x2201/1 dev 5");
    page(1).word_fields.subindex = "2";
    editor.modify(1, messages);
    // Modify stores the key as typed, so 8705 stays in decimal.
    EXPECT_EQ(editor.node_caption(1, word_node(0)), "W0  8705/2 dev 5");
    editor.undo();
    // Undo brings back the stored key, and the caption follows it.
    EXPECT_EQ(editor.node_caption(1, word_node(0)), "W0  0x2201/1 dev 5");
}

// Find: in the word's index_addrm and devid, upper and lower case alike,
// page by page after the place given, round to the start; the place names
// the field.
TEST_F(EmcyWordEditorTest, FindLooksInTheWordKeysAfterThePlaceAndWrapsRound) {
    load(word_xml("0", "0x20AB", "1", "4") + word_xml("0", "0x3000", "2", "ab") +
         word_xml("1", "0x1000", "7", "9"));
    // A place of Find has a page, a word, no bit and a field name.
    const auto at = [](int page, std::size_t word, const char* field) {
        return RecordPlace{page, word, std::nullopt, field};
    };
    // With no start, the search begins at Can0's first word. "Ab" matches "0x20AB" whatever the
    // case.
    EXPECT_EQ(editor.find("Ab", std::nullopt), at(0, 0, "index_addrm"));
    EXPECT_EQ(editor.find("aB", at(0, 0, "index_addrm")), at(0, 1, "devid"));
    // Can1 holds no "ab", so the search passes over it and comes round to Can0's first word.
    EXPECT_EQ(editor.find("ab", at(0, 1, "devid")), at(0, 0, "index_addrm"));  // round
    // From Can0's word 0 with an empty field name, the search finds no "9" on Can0 and reaches
    // Can1's devid.
    EXPECT_EQ(editor.find("9", at(0, 0, "")), at(1, 0, "devid"));
    EXPECT_EQ(editor.find("9", at(1, 0, "devid")), at(1, 0, "devid"));  // itself last
    EXPECT_EQ(editor.find("7", std::nullopt), std::nullopt);            // a subindex: not looked in
    // "0x4" appears in no index_addrm or devid text.
    EXPECT_EQ(editor.find("0x4", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace fenwarp
