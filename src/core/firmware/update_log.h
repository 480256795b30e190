#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/firmware/image_patch.h"

namespace fenwarp {

inline constexpr const char* update_log_name = "update.log";

// One update as update.log keeps it: which project state went into which
// image, and to which port the flash writer took it.
struct UpdateRecord {
    std::string time;  // UTC, 2026-12-11T14:05:00Z
    std::string template_path;
    std::string template_sha256;
    std::string image_path;
    std::string image_sha256;
    // The documents the banks were compiled from, then the five bank files
    // of that compile: name and digest, the digest empty for a document the
    // compile did not find.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<int> banks;           // the banks whose records the image holds
    std::optional<std::string> port;  // "COM3" when the flash writer was started
    // The port of a flash writer that was to take the image of the line
    // before and could not be started.
    std::optional<std::string> not_started;
};

// The time now as update.log writes it: UTC, 2026-12-11T14:05:00Z.
std::string update_time();

// The record of a patch that made an image: what it read and wrote, and the
// record of the compile whose banks went in. Nothing is taken from files as
// they are now.
UpdateRecord update_record(const ImagePatch& patch, const PatchOutcome& outcome);

// One JSON object on one line, ending in a line feed.
std::string update_log_line(const UpdateRecord& record);

// One line of update.log read back; anything unexpected leaves a field empty
// (a digest, a port) rather than failing, keys it does not know are passed
// over, and a line that is no JSON object comes back with only its time, "?".
UpdateRecord update_record_of(std::string_view line);

// Appends the line to update.log in the project folder with a single write on
// a descriptor opened for appending, so two updates never mix their lines,
// and flushes it to disk. A log whose last line was cut short gets a line
// end first; a line that cannot be written whole is taken back. A link or
// anything but a regular file at that place is refused. Throws Error naming
// the file.
void append_update_log(const std::filesystem::path& project_dir, const std::string& line);

// The records of update.log, oldest first; a line that does not read as a
// record comes back with only its time set to "?", and a record glued to
// such a line is still read. Nothing when the log is missing; Error naming
// the file when it is there but cannot be read (not a regular file, no
// permission, larger than an update log may be).
std::vector<UpdateRecord> read_update_log(const std::filesystem::path& project_dir);

// The records as a text table, one update a row, newest last.
std::string update_log_table(const std::vector<UpdateRecord>& records);

}  // namespace fenwarp
