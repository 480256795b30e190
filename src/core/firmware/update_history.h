#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/banks/file_digest.h"
#include "core/firmware/update_log.h"

namespace fenwarp {

// Whether the project's documents are still those an update's image was
// made from.
enum class DocumentsSince {
    Unchanged,  // every document holds the bytes the line records
    Changed,    // at least one does not (see `changed`)
    Unknown,    // the line records no document digests (an older line, or one not read)
};

// One update of update.log as History lists it.
struct HistoryEntry {
    std::string time;          // UTC; "?" for a line that did not read
    std::string image_sha256;  // empty when the line names none
    std::vector<int> banks;
    std::string port;  // "COM3", "COM3 not started", or empty: no writer
    DocumentsSince documents = DocumentsSince::Unknown;
    std::vector<std::string> changed;  // the documents changed since, by name
};

// The updates of the records, newest first, each compared with the
// documents' digests as they are now (name and SHA-256; an empty digest for
// a document that is not there).
std::vector<HistoryEntry> update_history(const std::vector<UpdateRecord>& records,
                                         const FileDigests& documents_now);

// The history of the project folder's update.log, against its documents as
// they are now. Nothing when the log is missing; Error naming the file when it
// is there but cannot be read.
std::vector<HistoryEntry> update_history(const std::filesystem::path& project_dir);

// "changed: sdo.xml, pargen.xml", "unchanged" or "unknown".
std::string documents_since_text(const HistoryEntry& entry);

// The entries as a text table, one update a row, newest first, with a heading row.
std::string update_history_text(const std::vector<HistoryEntry>& entries);

}  // namespace fenwarp
