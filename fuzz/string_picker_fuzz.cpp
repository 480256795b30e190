// The string picker on any strings document: a load ends with at most a
// thousand strings in place and is done (warning once of strings beyond the
// last row), or is not done with "Error in reading file XML" once; a second
// load of the same file gives the same strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/xml/string_picker.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fenwarp::fuzz::scratch_file("strings.xml", data, size);
    fenwarp::StringPicker first;
    first.strings_path = file;
    const fenwarp::StringPicker::LoadResult loaded = first.load();
    const fenwarp::Outcome& outcome = loaded.outcome;
    if (loaded.filled > fenwarp::StringPicker::capacity) std::abort();
    if (outcome.errors.size() != (outcome.done ? 0u : 1u)) std::abort();
    if (!outcome.done && outcome.errors[0].headline != "Error in reading file XML") std::abort();
    if (!outcome.done && (loaded.filled != 0 || loaded.ignored != 0)) std::abort();
    if (outcome.warnings.size() != (loaded.ignored > 0 ? 1u : 0u)) std::abort();

    fenwarp::StringPicker second;
    second.strings_path = file;
    const fenwarp::StringPicker::LoadResult again = second.load();
    if (again.filled != loaded.filled || again.ignored != loaded.ignored) std::abort();
    for (std::size_t i = 0; i < loaded.filled; ++i) {
        if (first.string_at(i) != second.string_at(i)) std::abort();
    }
    return 0;
}
