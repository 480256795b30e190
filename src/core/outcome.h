#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/messages.h"

namespace fenwarp {

// Where a problem lies: a document's record and field, or a file's line and
// column. Empty parts are not there: a whole document has record 0.
struct Place {
    std::string document = {};  // "rpdodef.xml", or the file's path or name
    std::size_t record = 0;     // from 1, in document order
    std::string field = {};     // attribute or element name
    std::size_t line = 0;       // from 1
    std::size_t column = 0;     // from 1

    bool empty() const { return document.empty() && record == 0 && field.empty() && line == 0; }
    // "rpdodef.xml, record 1, posind" or "Plant1.xml, line 3, column 7".
    std::string text() const;

    friend bool operator==(const Place&, const Place&) = default;
};

// For test reports.
std::ostream& operator<<(std::ostream& out, const Place& place);

// One reason an operation gives, at its place. The same fault gives the same
// place and reason wherever it is met; the headline is the message the
// operation has always shown for it ("Error in reading file XML", "File SDO
// xml not found"), empty where it has none.
struct Problem {
    Place place;
    std::string reason;
    std::string headline = {};

    // "<headline>: <place>: <reason>", leaving out the parts that are empty.
    std::string text() const;
};

// What an operation did: done or not, and its errors and warnings apart. An
// error that did not stop the operation (a value that did not convert and was
// packed as 0xFFFF) stands among the errors of a done outcome.
struct Outcome {
    bool done = false;
    std::vector<Problem> errors;
    std::vector<Problem> warnings;

    static Outcome success() { return Outcome{true, {}, {}}; }
    static Outcome failure(Place place, std::string reason) {
        return Outcome{false, {Problem{std::move(place), std::move(reason)}}, {}};
    }

    // Done and nothing went wrong on the way.
    bool clean() const { return done && errors.empty(); }
    void error(Place place, std::string reason) {
        errors.push_back({std::move(place), std::move(reason)});
    }
    void warn(Place place, std::string reason) {
        warnings.push_back({std::move(place), std::move(reason)});
    }
    // Takes the other outcome's errors and warnings; `done` stays as it is.
    void take(const Outcome& other);
};

// A fault that stops an operation where it is found (deep in a reader),
// turned into the operation's outcome at its boundary: catch it there and
// report problem().
class Failure : public Error {
  public:
    explicit Failure(Problem problem) : Error(problem.text()), problem_(std::move(problem)) {}
    Failure(Place place, std::string reason)
        : Failure(Problem{std::move(place), std::move(reason)}) {}
    const Problem& problem() const { return problem_; }

  private:
    Problem problem_;
};

// Shows the errors, then the warnings, one message each, with the error kind
// for errors.
void present(const Outcome& outcome, Messages& messages);

}  // namespace fenwarp
