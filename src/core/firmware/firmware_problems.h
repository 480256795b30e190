#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

#include "core/outcome.h"

namespace fenwarp {

// The steps of a firmware update, as a problem met there names them first in
// its reason: "splicing the banks: checksum error".
namespace firmware_step {
inline constexpr const char* show_template = "taking the template";
inline constexpr const char* read_template = "reading the template";
inline constexpr const char* read_banks = "reading the bank files";
inline constexpr const char* splice = "splicing the banks";
inline constexpr const char* write_image = "writing the image";
inline constexpr const char* write_log = "writing update.log";
inline constexpr const char* start_writer = "starting the writer";
// Every step, in the order an update takes them.
inline constexpr std::array<const char*, 7> all = {
    show_template, read_template, read_banks, splice, write_image, write_log, start_writer};
}  // namespace firmware_step

// A problem met at one step of an update, at a file (and its line, for a
// fault in an S-record image); `why` adds what the headline does not say.
inline Problem firmware_problem(const char* step, const std::filesystem::path& file,
                                const std::string& why, std::string headline,
                                std::size_t line = 0) {
    Place place{file.string()};
    place.line = line;
    std::string reason = step;
    if (!why.empty()) reason += ": " + why;
    return {std::move(place), std::move(reason), std::move(headline)};
}

// The step a problem names first in its reason; empty when it names none.
inline std::string firmware_step_of(const Problem& problem) {
    for (const char* step : firmware_step::all) {
        const std::string prefix = step;
        if (problem.reason == prefix || problem.reason.starts_with(prefix + ": ")) return prefix;
    }
    return {};
}

}  // namespace fenwarp
