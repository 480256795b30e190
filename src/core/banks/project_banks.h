#pragma once

#include <filesystem>
#include <optional>

#include "core/banks/bank_decoder.h"
#include "core/outcome.h"

namespace fenwarp {

// A project as the banks it would give now.
struct ProjectBanks {
    // The compile's outcome: not done when it stopped; values packed as
    // 65535 among the errors and missing tables among the warnings of a done one.
    Outcome outcome;
    std::optional<DecodedBanks> banks;  // when the compile was done
};

// Compiles the project's documents as they are now in memory and reads the
// banks back as a device's would be read: nothing is written, so that a
// project compares as the banks it would give.
ProjectBanks compiled_project_banks(const std::filesystem::path& project_dir);

}  // namespace fenwarp
