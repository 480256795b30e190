#pragma once

#include <cstddef>
#include <string_view>

namespace fenwarp {

// A place in a text by line and column, both from 1. Lines end at LF (a CR
// before it belongs to the line); columns count characters, a UTF-8 sequence
// being one.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The position of the byte at `offset` (the text's end when past it).
TextPosition text_position(std::string_view text, std::size_t offset);

}  // namespace fenwarp
