#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fenwarp {

inline constexpr const char* conversion_error_message = "Error in conversion string";

// The value a bank field gets from its text: empty gives 65535; else the text
// is trimmed and converted, and its low 16 bits are kept. Nothing for a text
// that does not convert: the compile reports it, packs 65535 and goes on.
std::optional<std::uint16_t> bank_value(std::string_view text);

// The whole number a field's text holds, trimmed as the compile trims it,
// before the compile keeps its low 16 bits; nothing for an empty text or one
// that does not convert.
std::optional<std::int32_t> bank_number(std::string_view text);

}  // namespace fenwarp
