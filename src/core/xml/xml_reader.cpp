#include "core/xml/xml_reader.h"

#include <algorithm>

namespace fenwarp {

void TXMLStringReader::next_char() {
    if (position_ > text_.size()) {
        current = 0;
        position_ = text_.size() + 2;  // the current character is past the data
        return;
    }
    current = text_[position_ - 1];
    ++position_;
}

void TXMLStringReader::restore_state(const TXMLReaderState& state) {
    const auto& saved = static_cast<const TXMLStringReaderState&>(state);
    position_ = saved.position;
    current = saved.current;
}

std::unique_ptr<TXMLReaderState> TXMLStringReader::save_state() const {
    return std::make_unique<TXMLStringReaderState>(position_, current);
}

TXMLPosition TXMLStringReader::position() const {
    // The current character's index: the one before the next to read.
    const std::size_t at = position_ >= 2 ? std::min(position_ - 2, text_.size()) : 0;
    TXMLPosition where;
    for (std::size_t i = 0; i < at; ++i) {
        const char c = text_[i];
        if (c == '\n' || c == '\r') {
            // CR LF is one line end: its LF begins no line of its own.
            if (c == '\n' && i > 0 && text_[i - 1] == '\r') continue;
            ++where.line;
            where.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++where.column;  // a UTF-8 continuation byte is part of its character
        }
    }
    return where;
}

}  // namespace fenwarp
