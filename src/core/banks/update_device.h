#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/banks/bank_images.h"
#include "core/banks/bank_set.h"
#include "core/banks/table_directory.h"
#include "core/check/check_report.h"
#include "core/messages.h"
#include "core/outcome.h"

namespace fenwarp {

// What the user said to the check's findings. The view asks; the core only
// follows the answer it is given.
enum class CheckAnswer {
    NotAsked,      // stop at any finding, so that the view can show them and ask
    PastWarnings,  // go on past warnings, stop at errors
    UpdateAnyway,  // go on past every finding
};

// What the bank half of Update Device did.
struct UpdateDeviceResult {
    bool project_valid = false;
    CheckReport check;              // what the check found before the compile
    bool stopped_by_check = false;  // the answer did not cover the findings: nothing compiled
    // The compile ran to its end; false when it stopped and nothing was written.
    bool compiled = false;
    // What the compile said: why it stopped, values it packed as 65535,
    // documents it found missing.
    Outcome compile;
    TableDirectory directory;  // valid when compiled
    std::vector<std::filesystem::path> written;
    std::vector<FileNotWritten> not_written;
    std::vector<std::string> messages;  // every message shown, in order
    // The record of the files written, when all of them were: what the
    // firmware image is to be patched from.
    std::optional<BankSet> set;

    // The five bank files and the listing all hold this compile: only then
    // may the banks go on to the firmware image.
    bool every_file_written() const { return compiled && not_written.empty() && set.has_value(); }
};

// Update Device up to the firmware dialog, for every front end: checks the
// project folder, reads its six documents once, checks them for CANopen
// mistakes and stops there unless the answer covers what was found, compiles
// them into the bank images, then writes the five bank files and the listing
// into its "bin" folder. The compile's problems and every file not written
// are shown, after the project is let go. A project that another Update
// Device or save holds (see ProjectLock) throws Error before anything is read.
UpdateDeviceResult update_device(const std::filesystem::path& project_dir, BankImages& images,
                                 Messages& messages, CheckAnswer answer);

// Whether the answer lets Update Device go on past the report's findings.
bool answer_covers(CheckAnswer answer, const CheckReport& report);

}  // namespace fenwarp
