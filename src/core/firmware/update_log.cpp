#include "core/firmware/update_log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/input_file.h"
#include "core/sha256.h"
#include "core/shell/project_context.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fenwarp {

std::string update_time() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

namespace {

using nlohmann::json;

std::string text_of(const json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// JSON text on one line. A path is bytes to the system and need not be
// UTF-8: what is not stands replaced by U+FFFD, so that the record of an
// update that was made is never lost for it.
std::string line_text(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// Reads one line; anything unexpected leaves a field empty rather than failing.
UpdateRecord update_record_of(std::string_view line) {
    UpdateRecord record;
    const json object = json::parse(line, nullptr, false);
    if (!object.is_object()) {
        record.time = "?";
        return record;
    }
    record.time = text_of(object, "time");
    if (auto t = object.find("template"); t != object.end() && t->is_object()) {
        record.template_path = text_of(*t, "path");
        record.template_sha256 = text_of(*t, "sha256");
    }
    if (auto i = object.find("image"); i != object.end() && i->is_object()) {
        record.image_path = text_of(*i, "path");
        record.image_sha256 = text_of(*i, "sha256");
    }
    for (const char* group : {"documents", "bank_files"}) {
        auto g = object.find(group);
        if (g == object.end() || !g->is_object()) continue;
        for (const auto& [name, digest] : g->items()) {
            record.files.emplace_back(name, digest.is_string() ? digest.get<std::string>() : "");
        }
    }
    if (auto b = object.find("banks"); b != object.end() && b->is_array()) {
        for (const json& bank : *b) {
            if (bank.is_number_integer()) record.banks.push_back(bank.get<int>());
        }
    }
    if (auto p = object.find("port"); p != object.end() && p->is_string()) {
        record.port = p->get<std::string>();
    }
    if (auto p = object.find("not_started"); p != object.end() && p->is_string()) {
        record.not_started = p->get<std::string>();
    }
    return record;
}

namespace {

std::string cell(const std::string& text, std::size_t width) {
    std::string out = text.size() > width ? text.substr(0, width) : text;
    out.resize(width + 2, ' ');
    return out;
}

std::string short_digest(const std::string& digest) {
    return digest.empty() ? "-" : digest.substr(0, 12);
}

}  // namespace

UpdateRecord update_record(const ImagePatch& patch, const PatchOutcome& outcome) {
    UpdateRecord record;
    record.time = update_time();
    record.template_path = patch.template_file.string();
    record.template_sha256 = outcome.template_sha256;
    record.image_path = (patch.output_dir / patch.output_name).string();
    record.image_sha256 = outcome.image_sha256;
    // What the banks were compiled from, and the bank files that compile
    // wrote: the bytes that went into the image.
    for (const FileDigest& document : outcome.set.documents) {
        const std::string_view name = document.name;
        record.files.emplace_back(name.substr(name.rfind('/') + 1), document.sha256);
    }
    for (const FileDigest& file : outcome.set.outputs) {
        if (file.name.ends_with(".bin")) record.files.emplace_back(file.name, file.sha256);
    }
    for (int k = 1; k <= BankRanges::count; ++k) {
        if (outcome.patched[static_cast<std::size_t>(k - 1)]) record.banks.push_back(k);
    }
    return record;
}

std::string update_log_line(const UpdateRecord& record) {
    json documents = json::object();
    json bank_files = json::object();
    for (const auto& [name, digest] : record.files) {
        json& group = name.ends_with(".bin") ? bank_files : documents;
        group[name] = digest.empty() ? json(nullptr) : json(digest);
    }
    // Keys in a fixed, readable order: time first.
    std::string text = "{\"time\":" + line_text(json(record.time));
    text += ",\"template\":" +
            line_text(json{{"path", record.template_path}, {"sha256", record.template_sha256}});
    text += ",\"image\":" +
            line_text(json{{"path", record.image_path}, {"sha256", record.image_sha256}});
    text += ",\"documents\":" + line_text(documents);
    text += ",\"bank_files\":" + line_text(bank_files);
    text += ",\"banks\":" + line_text(json(record.banks));
    text += ",\"port\":" + line_text(record.port ? json(*record.port) : json(nullptr));
    if (record.not_started) text += ",\"not_started\":" + line_text(json(*record.not_started));
    return text + "}\n";
}

namespace {

// What was there before a line that could not be written whole.
[[noreturn]] void refuse_log(const std::filesystem::path& path, const std::string& reason) {
    throw Error("Cannot write file " + path.string() + ": " + reason);
}

#ifndef _WIN32
// The log opened for appending: never through a link (O_NOFOLLOW), never
// blocking on a FIFO (O_NONBLOCK), and only a regular file.
int open_log(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) refuse_log(path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse_log(path, "it is not a regular file");
    }
    return fd;
}

// The log's size, and whether its last byte ends a line.
std::pair<off_t, bool> log_end(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0) return {0, true};
    char last = '\n';
    if (::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    return {info.st_size, last == '\n'};
}
#endif

}  // namespace

void append_update_log(const std::filesystem::path& project_dir, const std::string& line) {
    const std::filesystem::path path = join_path(project_dir, update_log_name);
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"ab");
    if (file == nullptr) refuse_log(path, std::strerror(errno));
    const bool whole = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    if (std::fclose(file) != 0 || !whole) refuse_log(path, std::strerror(errno));
#else
    const int fd = open_log(path);
    // A line cut short earlier (a full disk, a crash) is ended first, so that
    // this one stands on a line of its own.
    const auto [size, ends_line] = log_end(fd);
    const std::string text = ends_line ? line : "\n" + line;
    const ssize_t written = ::write(fd, text.data(), text.size());
    const int error = errno;
    const bool whole = written == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // A line not written whole is taken back: the log holds whole records.
    if (!whole && written > 0) (void)!::ftruncate(fd, size);
    ::close(fd);
    if (!whole) refuse_log(path, written < 0 ? std::strerror(error) : "the disk is full");
#endif
}

std::vector<UpdateRecord> read_update_log(const std::filesystem::path& project_dir) {
    std::vector<UpdateRecord> records;
    const std::filesystem::path path = join_path(project_dir, update_log_name);
    InputFile log(path);
    if (log.status() == InputFile::Status::Missing) return records;
    if (!log.is_open()) throw Error("Cannot read " + path.string() + ": " + log.problem());
    std::istringstream lines(log.read_all(input_limits::update_log));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        records.push_back(update_record_of(line));
        // A line that an older version appended to a fragment left by a full
        // disk: the fragment reads as "?", the record after it as itself.
        const std::size_t glued = line.rfind("{\"time\":");
        if (records.back().time == "?" && glued != std::string::npos && glued > 0) {
            records.push_back(update_record_of(std::string_view(line).substr(glued)));
        }
    }
    return records;
}

std::string update_log_table(const std::vector<UpdateRecord>& records) {
    std::vector<std::string> names;
    for (const UpdateRecord& r : records) {
        for (const auto& file : r.files) {
            if (std::find(names.begin(), names.end(), file.first) == names.end())
                names.push_back(file.first);
        }
    }
    std::string out = cell("Time (UTC)", 20) + cell("Banks", 5) + cell("Port", 4) +
                      cell("Image", 12) + cell("Template", 12);
    for (const std::string& name : names) out += cell(name, 12);
    out += "\n";
    for (const UpdateRecord& r : records) {
        std::string banks;
        for (int bank : r.banks) banks += (banks.empty() ? "" : ",") + std::to_string(bank);
        out += cell(r.time, 20) + cell(banks.empty() ? "-" : banks, 5) +
               cell(r.port.value_or("-"), 4) + cell(short_digest(r.image_sha256), 12) +
               cell(short_digest(r.template_sha256), 12);
        for (const std::string& name : names) {
            std::string digest;
            for (const auto& file : r.files) {
                if (file.first == name) digest = file.second;
            }
            out += cell(short_digest(digest), 12);
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\n";
    }
    return out;
}

}  // namespace fenwarp
