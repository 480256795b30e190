#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/outcome.h"

namespace fenwarp {

// State of the communication dialog: the texts of its five fields, kept as
// typed between showings (Cancel does not undo them).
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

    std::string dev_id_a = "1";        // Edit1
    std::string baud_a = "10";         // ComboBox1
    std::string dev_id_b = "1";        // Edit2, never shown: the device's dip-switch sets it
    std::string baud_b = "250";        // ComboBox2
    std::string sdo_timeout = "1000";  // Edit3

    // Fills the fields from children 0 to 4 by position. Not done when the
    // file is missing ("File XML not found"; the fields stay as they are) or
    // cannot be read ("Error in reading file XML"; what was filled before the
    // fault is kept): the place names the document and, for a child that is
    // not there, the element expected at its position.
    Outcome load(const std::filesystem::path& file);

    // Writes the nine elements. Not done when the file cannot be written or a
    // field holds a character an XML document cannot (nothing is written
    // then, and the dialog stays open); the place names the document and the
    // element.
    Outcome save_document(const std::filesystem::path& file) const;

  private:
    std::array<std::string*, 5> fields() {
        return {&dev_id_a, &baud_a, &dev_id_b, &baud_b, &sdo_timeout};
    }
};

}  // namespace fenwarp
