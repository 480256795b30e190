/*
 * Turns places and problems into message text, merges outcomes and shows them through Messages. A
 * place's parts are joined with ", " and a problem's parts with ": ", and empty parts are left
 * out, so a missing part leaves no stray separator.
 */
#include "core/outcome.h"

#include <ostream>

namespace fenwarp {

std::string Place::text() const {
    std::string text = document;
    auto part = [&text](const std::string& piece) {
        if (!text.empty()) text += ", ";
        text += piece;
    };
    if (record != 0) part("record " + std::to_string(record));
    if (!field.empty()) part(field);
    if (line != 0) part("line " + std::to_string(line));
    if (column != 0) part("column " + std::to_string(column));
    return text;
}

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << '[' << place.text() << ']';
}

std::string Problem::text() const {
    std::string text = headline;
    // With an empty headline, place "a.xml" and reason "bad", the text is "a.xml: bad".
    for (const std::string& part : {place.text(), reason}) {
        if (part.empty()) continue;
        if (!text.empty()) text += ": ";
        text += part;
    }
    return text;
}

void Outcome::take(const Outcome& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
}

void present(const Outcome& outcome, Messages& messages) {
    for (const Problem& problem : outcome.errors) messages.show(problem.text(), MessageKind::Error);
    for (const Problem& problem : outcome.warnings) messages.show(problem.text());
}

}  // namespace fenwarp
