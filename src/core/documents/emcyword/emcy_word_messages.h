#pragma once

#include <string>

namespace fenwarp::emcy_word_messages {

// A word key with an empty text, or the key of another word of the page.
inline constexpr const char* index_not_valid = "Index Not Valid";

// The standard text of a failed integer conversion.
inline std::string not_integer(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

// The labels of a page's fields, as the dialog shows them and its questions
// name them: page 0 "Can0", page 1 "Can1".
struct PageLabels {
    const char* index_addrm;
    const char* subindex;
    const char* devid;
    const char* b1;  // the second mask
};
inline constexpr PageLabels page_labels[2] = {
    {"Index SDO BUS 1", "Subindex SDO BUS 1", "ID EMCY BUS 0", "Mask byte 2"},
    {"Index SDO BUS 0", "Subindex SDO BUS 0", "ID EMCY BUS 1", "Mask Byte 2"},
};
inline constexpr const char* b0_label = "Mask Byte 1";
inline constexpr const char* emcy_byte1_label = "Emcy byte 1";
inline constexpr const char* emcy_byte2_label = "Emcy Byte 2";
inline constexpr const char* page_captions[2] = {"Can0", "Can1"};

}  // namespace fenwarp::emcy_word_messages
