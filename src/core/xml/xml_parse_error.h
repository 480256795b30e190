#pragma once

#include <cstddef>
#include <string>

#include "core/error.h"

namespace fenwarp {

// The parser's refusal of a text; the message says what was wrong, `line`
// and `column` where the parser stopped (see TXMLPosition), both 0 until
// parse_document has placed it.
class XmlParseError : public Error {
  public:
    using Error::Error;
    XmlParseError(const std::string& message, std::size_t line, std::size_t column)
        : Error(message), line(line), column(column) {}

    std::size_t line = 0;
    std::size_t column = 0;
};

}  // namespace fenwarp
