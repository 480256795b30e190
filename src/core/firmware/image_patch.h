#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/banks/bank_set.h"
#include "core/firmware/bank_ranges.h"
#include "core/firmware/progress.h"
#include "core/outcome.h"

namespace fenwarp {

// What to patch: the banks chosen into a copy of the template written as
// output_dir/output_name. The banks are those Update Device just compiled,
// when given; otherwise those of the bank folder, taken only when it holds
// the whole output of one compile (see read_bank_set).
struct ImagePatch {
    std::filesystem::path template_file;
    std::filesystem::path output_dir;
    std::string output_name;
    std::filesystem::path bank_dir;
    std::array<bool, BankRanges::count> banks{};
    std::optional<VerifiedBanks> compiled = std::nullopt;
};

struct PatchOutcome {
    // Done: the output image was made by this run. A chosen bank the image
    // does not hold stands among the errors of a done outcome.
    Outcome outcome;
    // Banks chosen whose range the image does not hold: not written.
    std::array<bool, BankRanges::count> no_record{};
    // Banks whose records now stand in the image.
    std::array<bool, BankRanges::count> patched{};
    // When produced: the digests of the template and the image as read and
    // written, and the record of the compile whose banks went in.
    std::string template_sha256;
    std::string image_sha256;
    std::uintmax_t image_size = 0;  // bytes written
    BankSet set;
};

inline constexpr const char* image_not_created_message = "File New Sx Not Create,Abort Procedure";

// Reads the whole template once and writes the image once, every chosen bank
// spliced in on the way, hashing both as they pass; the image replaces an
// older one by a single rename and only when the whole of it was written and
// flushed to disk. Missing or malformed inputs, bank files that are not one
// compile's set, a template written while it was read and an output that
// cannot be written make nothing: the outcome names the step, the file and,
// for a fault in the template, its line. The progress runs over the
// template's bytes.
PatchOutcome patch_image(const ImagePatch& patch, ProgressMeter& progress);

// "Bank 1", "Bank 1 and Bank 2", "Bank 1, Bank 2 and Bank 3".
std::string bank_names(const std::vector<int>& banks);

// The chosen banks the image of a done patch does not hold.
std::vector<int> banks_missing(const PatchOutcome& outcome);

}  // namespace fenwarp
