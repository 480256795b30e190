#include "core/xml/xml_reader.h"

#include "core/text/text_position.h"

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
    const std::size_t at = position_ >= 2 ? position_ - 2 : 0;
    const TextPosition where = text_position(text_, at);
    return {where.line, where.column};
}

}  // namespace fenwarp
