#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

#include "core/documents/table/edit_history.h"
#include "core/outcome.h"

namespace fenwarp {

// State of the communication dialog: the texts of its five fields. Each
// field the user changes is one undo step; Cancel takes the fields back to
// the last load or save.
class PargenEditor {
  public:
    static constexpr const char* root_name = "ParametriGenerali";
    // The nine elements of pargen.xml, in their fixed order.
    static constexpr std::array<const char*, 9> element_names = {
        "idA", "BoudA", "idB", "BoudB", "timeoutsdo", "baudmodbus", "parity", "ser", "devid"};
    // The dialog's fields for the first five elements, as messages name them.
    static constexpr std::array<const char*, 5> field_labels = {"CAN 0 DevID", "CAN 0 Baud rate",
                                                                "CAN 1 DevID", "CAN 1 Baud rate",
                                                                "SDO Timeout (1/10 ms)"};
    // The items of both bit-rate lists.
    static constexpr std::array<const char*, 9> baud_rates = {"10",  "20",  "50",  "100", "125",
                                                              "250", "500", "800", "1000"};
    // The fields in the order of field_labels.
    enum Field : std::size_t { DevIdA, BaudA, DevIdB, BaudB, SdoTimeout };
    using Fields = std::array<std::string, 5>;

    PargenEditor() { history_.saved(fields_); }

    const std::string& field(std::size_t which) const { return fields_.at(which); }
    const Fields& fields() const { return fields_; }
    // Sets a field, as one undo step named after it; false, and no step, when
    // it holds that text already.
    bool set_field(std::size_t which, const std::string& text);

    // Fills the fields from children 0 to 4 by position. Not done when the
    // file is missing ("File XML not found"; the fields stay as they are) or
    // cannot be read ("Error in reading file XML"; what was filled before the
    // fault is kept): the place names the document and, for a child that is
    // not there, the element expected at its position. Afterwards the fields
    // count as saved, the history forgotten.
    Outcome load(const std::filesystem::path& file);

    // Writes the nine elements. Not done when the file cannot be written or a
    // field holds a character an XML document cannot (nothing is written
    // then, and the dialog stays open); the place names the document and the
    // element.
    Outcome save_document(const std::filesystem::path& file) const;
    // "OK": save_document(), after which the fields count as saved.
    Outcome save(const std::filesystem::path& file);

    // Undo and redo of the field changes, as every table editor has them.
    bool undo();
    bool redo();
    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    std::string undo_label() const { return history_.undo_label(); }
    std::string redo_label() const { return history_.redo_label(); }
    // Whether the fields differ from the last load or save.
    bool modified() const { return history_.modified(); }
    // Cancel: the fields of the last load or save, the history forgotten.
    void revert();

  private:
    Fields fields_ = {"1", "10", "1", "250", "1000"};
    EditHistory history_;
};

}  // namespace fenwarp
