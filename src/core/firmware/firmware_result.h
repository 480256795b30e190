#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"

namespace fenwarp {

// The image a patch made.
struct MadeImage {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::string sha256;      // lowercase hexadecimal
    std::vector<int> banks;  // the banks whose records now stand in it
};

// A flash writer that was started.
struct WriterStarted {
    std::string port;  // "COM3"
    std::string time;  // UTC, as update.log writes it
};

// What the firmware dialog's last Patch, Launch or Execute did: the image it
// made, the writer it started and the outcome it returned.
struct FirmwareRun {
    bool writer_wanted = false;  // Launch or Execute: a writer was to be started
    std::optional<MadeImage> image;
    std::optional<WriterStarted> writer;
    Outcome outcome;
};

// The firmware dialog's result text: done or not; the image's path, size,
// the banks spliced and the first 12 digits of its SHA-256; the port and the
// time of the writer started; each problem headed by the step it failed at.
std::string firmware_result_text(const FirmwareRun& run);

}  // namespace fenwarp
