#pragma once

#include <cstdint>

namespace fenwarp {

// Where a template's bank area lies: the lines from the first to the last
// data record that touches a bank's range, chosen or not. Every byte outside
// the area goes into each image made from the template as it stands, so a
// patch of the unchanged template reads and splices only the area and copies
// the rest.
struct TemplateLayout {
    std::uint64_t area_begin = 0;  // offset of the area's first line
    std::uint64_t area_end = 0;    // offset just past its last line
    long lines_before = 0;         // lines before the area
    bool end_before = false;       // an end record stands before the area
    bool end_after = false;        // an end record stands after it
    bool operator==(const TemplateLayout&) const = default;
};

}  // namespace fenwarp
