#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fenwarp {

// One EMCY translation: the producer's node ID and the comparison value and
// enable mask of the five EMCY data fields, as texts in the order of the
// table's attributes (id_dev first, enmask_eq_m3 last); whether it is
// translated; where the forwarded EMCY carries the producer's node ID.
struct TClEmcy {
    static constexpr std::size_t text_field_count = 11;

    std::array<std::string, text_field_count> fields;
    bool enable = false;
    // 0 to 8 from the dialog; a document may give up to 15.
    int alias_sel = 0;

    const std::string& id_dev() const { return fields[0]; }

    bool operator==(const TClEmcy&) const = default;
};

namespace emcy {

// bypass_set: bit 0 enable, bits 1 to 4 the alias, bit 5 the direction
// (set: EMCY from CAN 1). Higher bits mean nothing.
inline constexpr std::int32_t direction_bit = 32;

// The entry's bypass_set as the document, the CSV file and the sheet hold it.
std::string bypass_set_text(const TClEmcy& entry, int direction);

// What a bypass_set says: the entry's enable and alias, and its direction.
struct Bypass {
    bool enable;
    int alias_sel;
    int direction;
};
Bypass unpack_bypass_set(std::int32_t bypass_set);

// The label beside each text field's input, in the order of TClEmcy::fields,
// and the range shown after it.
inline constexpr const char* field_labels[TClEmcy::text_field_count] = {
    "ID_EMCY",
    "Mask_error_code",
    "MAsk_error_Reg",
    "Mask_Manu1",
    "Mask_Manu2",
    "Mask_Manu3",
    "Enabled_mask_error_code",
    "Enabled_mask_error_Reg",
    "Enabled_Mask_Manu1",
    "Enabled_Mask_Manu2",
    "Enabled_Mask_Manu3",
};
inline constexpr const char* field_ranges[TClEmcy::text_field_count] = {
    "(1..127)",   "(0..65535)", "(0..255)",   "(0..65535)", "(0..65535)", "(0..255)",
    "(0..65535)", "(0..255)",   "(0..65535)", "(0..65535)", "(0..255)",
};
// How the check box and the alias group are named in a question.
inline constexpr const char* enable_label = "Enabled_Translate";
inline constexpr const char* alias_label = "Allias use";

}  // namespace emcy
}  // namespace fenwarp
