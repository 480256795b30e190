#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/banks/bank_diff.h"
#include "core/outcome.h"

namespace fenwarp {

// Whether a path names banks to read (see read_bank_source) rather than a
// project: an existing file is an image, a folder holding "bank1.bin" a bin
// folder.
bool is_bank_source(const std::filesystem::path& path);

// What the technician chose to compare with: an image, or a bank file
// ("bank1.bin" … "bank5.bin"), which stands for its bin folder.
std::filesystem::path comparison_source(const std::filesystem::path& chosen);

// An image or bin folder (A) against the project as it would compile now (B).
struct ImageComparison {
    std::filesystem::path source;
    std::filesystem::path project_dir;
    // Done when both sides were read; the source's fault or the compile's
    // problems otherwise, and the compile's warnings and values packed as
    // 65535 in a done one.
    Outcome outcome;
    BanksDiff diff;                  // valid when done
    std::vector<std::string> notes;  // where the source's banks part from what a compile gives
};

// Reads the banks of the chosen image or bin folder and compares them with
// the project's documents compiled in memory, as `fenwarp-cli diff SOURCE
// PROJECT` does: old values are the source's, new ones the project's.
// Nothing is written.
ImageComparison compare_with_project(const std::filesystem::path& chosen,
                                     const std::filesystem::path& project_dir);

// Which side is which, the differences as `fenwarp-cli diff` prints them,
// then the notes and the compile's problems.
std::string comparison_text(const ImageComparison& comparison);

}  // namespace fenwarp
