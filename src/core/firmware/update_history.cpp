/*
 * Turns update.log records into History rows and a text table. Each record's document digests are
 * compared with the digests the project's documents have now, skipping the .bin bank files, and
 * rows come out newest first. The table pads each column to its width plus two spaces and never
 * cuts longer text.
 */
#include "core/firmware/update_history.h"

#include <algorithm>

#include "core/documents/project/project_documents.h"

namespace fenwarp {
namespace {

// Searches in order, so the first document with the name wins. A name not found gives an empty
// digest, which counts as changed unless the record also held none.
std::string digest_now(const FileDigests& now, const std::string& name) {
    for (const FileDigest& document : now) {
        if (document.name == name) return document.sha256;
    }
    return {};
}

// A set port stands as is. With only not_started "COM3", the text is "COM3 not started". With
// neither, it is empty, and the table shows "-".
std::string port_text(const UpdateRecord& record) {
    if (record.port) return *record.port;
    if (record.not_started) return *record.not_started + " not started";
    return {};
}

HistoryEntry entry_of(const UpdateRecord& record, const FileDigests& now) {
    HistoryEntry entry;
    entry.time = record.time;
    entry.image_sha256 = record.image_sha256;
    entry.banks = record.banks;
    entry.port = port_text(record);
    bool any_document = false;
    for (const auto& [name, digest] : record.files) {
        // The bank files of the compile are not the project's documents.
        if (name.ends_with(".bin")) continue;
        any_document = true;
        if (digest != digest_now(now, name)) entry.changed.push_back(name);
    }
    // When the record holds no document digest (only .bin names, or no files), documents stays
    // Unknown from HistoryEntry's default.
    if (any_document) {
        entry.documents =
            entry.changed.empty() ? DocumentsSince::Unchanged : DocumentsSince::Changed;
    }
    return entry;
}

// Pads to width plus two spaces but never truncates. "Time (UTC)" at 20 becomes 22 characters,
// while a longer text shifts the following columns right.
std::string cell(const std::string& text, std::size_t width) {
    std::string out = text;
    if (out.size() < width + 2) out.resize(width + 2, ' ');
    return out;
}

std::string banks_text(const std::vector<int>& banks) {
    std::string text;
    for (int bank : banks) text += (text.empty() ? "" : ",") + std::to_string(bank);
    return text.empty() ? "-" : text;
}

}  // namespace

std::vector<HistoryEntry> update_history(const std::vector<UpdateRecord>& records,
                                         const FileDigests& documents_now) {
    std::vector<HistoryEntry> entries;
    entries.reserve(records.size());
    // Walked from the back, so the record last in the log comes first.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        entries.push_back(entry_of(*record, documents_now));
    }
    return entries;
}

std::vector<HistoryEntry> update_history(const std::filesystem::path& project_dir) {
    const std::vector<UpdateRecord> records = read_update_log(project_dir);
    // An empty or missing log returns before the project's documents are read.
    if (records.empty()) return {};
    return update_history(records, read_project(project_dir).digests());
}

std::string documents_since_text(const HistoryEntry& entry) {
    switch (entry.documents) {
        case DocumentsSince::Unchanged:
            return "unchanged";
        case DocumentsSince::Unknown:
            return "unknown";
        case DocumentsSince::Changed:
            break;
    }
    std::string names;
    for (const std::string& name : entry.changed) names += (names.empty() ? "" : ", ") + name;
    return "changed: " + names;
}

std::string update_history_text(const std::vector<HistoryEntry>& entries) {
    std::string out = cell("Time (UTC)", 20) + cell("Image", 12) + cell("Banks", 5) +
                      cell("Port", 16) + "Documents since\n";
    for (const HistoryEntry& e : entries) {
        // The image column shows the digest's first 12 characters, or "-" when the line names
        // none.
        out += cell(e.time, 20) +
               cell(e.image_sha256.empty() ? "-" : e.image_sha256.substr(0, 12), 12) +
               cell(banks_text(e.banks), 5) + cell(e.port.empty() ? "-" : e.port, 16) +
               documents_since_text(e) + "\n";
    }
    return out;
}

}  // namespace fenwarp
