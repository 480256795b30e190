#include "core/text/text_position.h"

namespace fenwarp {

TextPosition text_position(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPosition at;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((byte & 0xC0) != 0x80 && byte != '\r') {
            // A continuation byte belongs to the character before it.
            ++at.column;
        }
    }
    return at;
}

}  // namespace fenwarp
