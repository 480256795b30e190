#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace fenwarp {

// The faults met while reading a project document, each named the same way
// by every reader of it: the check, the compile, the dialogs and the command
// line give the same place and reason, and only their headlines differ.
namespace reading {

inline Problem missing_document(const std::string& document) {
    return {Place{document}, "no such file"};
}

inline Problem not_regular(const std::string& document) {
    return {Place{document}, "not a regular file"};
}

inline Problem cannot_open(const std::string& document, const std::string& why) {
    return {Place{document}, "cannot be opened: " + why};
}

// Where the parser stopped, by line and column from 1.
inline Problem unparsable(const std::string& document, std::size_t line, std::size_t column,
                          const std::string& description) {
    return {Place{.document = document, .line = line, .column = column}, description};
}

inline Problem no_root(const std::string& document) {
    return {Place{document}, "no root element"};
}

inline Problem missing_attribute(const std::string& document, std::size_t record,
                                 const std::string& attribute) {
    return {Place{.document = document, .record = record, .field = attribute}, "missing attribute"};
}

inline Problem not_a_number(const std::string& document, std::size_t record,
                            const std::string& field, std::string_view text) {
    return {Place{.document = document, .record = record, .field = field},
            "\"" + std::string(text) + "\" is not a number"};
}

}  // namespace reading
}  // namespace fenwarp
