#pragma once

#include <array>
#include <filesystem>

#include "core/documents/sdopdo/duplicate_check.h"
#include "core/documents/sdopdo/stored_pdo_tab.h"
#include "core/documents/table/table_editor.h"

namespace fenwarp {

// The three documents the stored PDO map reads: rpdodef.xml for the PDOs,
// sdo.xml for the SDO objects entries must not collide with, and sdopdo.xml.
struct StoredPdoDocuments {
    std::filesystem::path sdo;
    std::filesystem::path rpdodef;
    std::filesystem::path sdopdo;

    // The other two documents in the folder of sdopdo.xml.
    static StoredPdoDocuments beside(const std::filesystem::path& sdopdo);
};

// What a load did with each document, in the order it read them, each
// outcome under the dialog's own headlines for that document.
struct StoredPdoLoad {
    Outcome references = Outcome::success();  // sdo.xml
    Outcome pdos = Outcome::success();        // rpdodef.xml
    std::size_t pdos_left_out = 0;            // PDOs past position 127
    LoadResult entries;  // sdopdo.xml; dropped: rows naming no PDO of this project, each named

    // The load of the map as one table: done as sdopdo.xml was read, the
    // problems of the other two documents among its warnings, first.
    LoadResult whole() const;
};

// The two "Selected PDO Byte" choices of a tab.
enum class ByteChoice { High, Low };

// What New, Modify and Delete did.
enum class EntryOutcome {
    Done,
    NothingSelected,  // no PDO (New) or no entry (Modify, Delete) selected
    Refused,          // the duplicate check said why
};

// State of the stored PDO dialog (TFInfopdo): per tab its PDOs with their
// stored SDO entries, the SDO objects read from sdo.xml, a copy buffer and what
// its list boxes, edits and byte choices show. Everything lives for the
// process; every load rebuilds the references, PDOs and entries.
class StoredPdoEditor : public TableEditor {
  public:
    static constexpr const char* sdo_not_found = "File SDO XML not found";
    static constexpr const char* sdo_read_error = "Error in reading file SDO XML";
    static constexpr const char* pdo_not_found = "File PDO XML not found";
    static constexpr const char* pdo_read_error = "Error in reading file PDO XML";
    static constexpr const char* sdopdo_not_found = "File SDOPDO XML not found";
    static constexpr const char* sdopdo_read_error = "Error in reading file SDOPDO XML";
    static constexpr const char* in_sdo_table = "Index or Subindex Not Valid,Sdo Already Exists";
    static constexpr const char* already_stored = "Index or Subindex Not Valid";
    static constexpr const char* stored_moved_headline = "Stored SDO under another PDO";
    static constexpr const char* too_many_pdos =
        "Too many PDOs in file PDO XML: stored SDO can name the first 127 of a direction only";

    StoredPdoEditor();

    const TableDescription& table() const override;

    const StoredPdoTab& tab(int t) const { return tabs_[t]; }

    // Load, in this order: the SDO references, the PDOs, the stored entries;
    // a fault in one document does not stop the next. No PDO is selected
    // afterwards. Without a readable rpdodef.xml only the PDOs read before the
    // fault are known, so nothing of an earlier load can be saved here.
    StoredPdoLoad load(const StoredPdoDocuments& documents);
    // The same, with sdo.xml and rpdodef.xml beside `file`.
    LoadResult load(const std::filesystem::path& file) override;
    // Both tabs without PDOs (so without entries).
    void reset_pdo_lists();
    // "Can0" entries then "Can1" entries, each tab in save order, positions
    // of the last load. Throws Failure when an entry cannot be ordered: a
    // save then writes nothing.
    std::vector<TableRecord> document_records() const override;
    // Empties the entry list boxes and edits, then replaces every stored entry
    // by the sheet's records; a workbook that gives no record leaves the
    // entries as they were.
    ImportResult import_workbook(const std::filesystem::path& workbook,
                                 WorkbookAccess& access) override;

    // What the user types and chooses on a tab.
    void set_edits(int t, std::string index, std::string subindex);
    void set_choices(int t, int high, int low);
    // A click on item `item` of one choice changes that choice only: the
    // other keeps what it shows, also an item it does not have.
    void choose_byte(int t, ByteChoice choice, int item);

    // A click on a PDO list box (nothing: no item selected).
    void pdo_click(int t, std::optional<std::size_t> pdo);
    // A click on an entry list box; throws Error when the entry's poscomp
    // does not convert, after showing its index and subindex.
    void entry_click(int t, std::optional<std::size_t> entry);
    EntryOutcome new_sdo(int t, Messages& messages);
    EntryOutcome modify_sdo(int t, Messages& messages);
    EntryOutcome delete_sdo(int t);
    void copy_sdo(int t);
    void paste_sdo(int t);

    // What the entry list box shows for item `item` of a tab: its label, the
    // object and the PDO bytes, "Sdo0  0x2000/1  B2 B5", and the PDO it is
    // recorded for when that is another one than the PDO it is listed under.
    std::string entry_text(int t, std::size_t item) const;
    // Whether the selected entry of the tab is listed under another PDO than
    // the one recorded for it.
    bool entry_moved(int t, std::size_t item) const;
    // Whether the edits or byte choices of the tab differ from the selected
    // entry: changed without Modify.
    bool pending(int t) const;
    // Puts the selected entry back in the edits and choices.
    void discard_pending(int t);
    // Changes since the last load or save, edits not applied included:
    // Cancel asks before it drops them.
    bool modified() const override { return TableEditor::modified() || pending(0) || pending(1); }

    // Entries whose index, subindex or PDO COB-ID holds the text.
    std::optional<RecordPlace> find(const std::string& text,
                                    const std::optional<RecordPlace>& after) const override;

    // OK asks, in this order: whether to apply edits made without Modify
    // ("apply_pending": apply, discard), whether to move entries recorded
    // for another PDO back to it ("stored_moved": keep with their PDO, keep
    // where they are), whether to drop rows whose PDO is gone
    // ("drop_orphans": drop, keep in sdopdo.xml).
    std::vector<OkQuestion> ok_questions(const std::filesystem::path& file) const override;

  protected:
    // Every entry in list order, without heading line.
    CsvText csv_lines() const override;
    // Both tabs: PDOs, entries, copy buffers and what the tabs show.
    std::any state() const override { return tabs_; }
    void restore(const std::any& state) override {
        tabs_ = std::any_cast<const std::array<StoredPdoTab, stored_pdo::tab_count>&>(state);
    }

    Outcome apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers) override;

  private:
    void read_references(const std::filesystem::path& file, StoredPdoLoad& result);
    void read_pdos(const std::filesystem::path& file, StoredPdoLoad& result);
    void read_entries(const std::filesystem::path& file, StoredPdoLoad& result);
    bool refused(int t, std::optional<EntryPlace> excluded, Messages& messages) const;
    TClSdo typed_entry(int t) const;
    // Moves every entry recorded for another PDO of its tab to that PDO.
    void keep_with_their_pdo();

    std::array<StoredPdoTab, stored_pdo::tab_count> tabs_;
};

}  // namespace fenwarp
