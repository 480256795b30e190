#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/file_stamp.h"

namespace fenwarp {

// The most bytes an input of one kind may hold, and the words that name the
// kind when a file is refused. Each is far above any real file of its kind:
// only a file that is none (a disk image, a runaway log) is refused, and
// before it is read whole, so it cannot exhaust the memory.
struct InputLimit {
    std::uintmax_t bytes;
    const char* kind;  // "a project document"
};

namespace input_limits {
inline constexpr InputLimit document{std::uintmax_t{64} << 20, "an XML document"};
inline constexpr InputLimit workbook{std::uintmax_t{256} << 20, "a workbook"};
inline constexpr InputLimit firmware_image{std::uintmax_t{256} << 20, "a firmware image"};
inline constexpr InputLimit update_log{std::uintmax_t{256} << 20, "an update log"};
inline constexpr InputLimit ini_file{std::uintmax_t{1} << 20, "the INI file"};
inline constexpr InputLimit help_file{std::uintmax_t{16} << 20, "the help file"};
}  // namespace input_limits

// "Cannot read FILE: it is larger than 64 MiB, the most an XML document may hold".
std::string too_large_text(const std::filesystem::path& path, const InputLimit& limit);

// While one lives, every file an InputFile is made for is listed in `opened`,
// in order: the tests count how often an operation reads a document.
class ScopedOpenLog {
  public:
    ScopedOpenLog();
    ~ScopedOpenLog();
    ScopedOpenLog(const ScopedOpenLog&) = delete;
    ScopedOpenLog& operator=(const ScopedOpenLog&) = delete;

    std::vector<std::filesystem::path> opened;
};

// Inputs that something other than this program may have put in place (a
// template image, a bank file, a document) are opened so that a FIFO or a
// device standing there can never block: the file is opened without waiting
// and taken only when it then proves to be a regular file.
class InputFile {
  public:
    enum class Status { Open, Missing, NotRegular, Unreadable };

    explicit InputFile(const std::filesystem::path& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    Status status() const { return status_; }
    bool is_open() const { return status_ == Status::Open; }
    // Why the file is not open, as a message puts it after the file's name:
    // "not found", "not a regular file" or the system's reason.
    std::string problem() const;
    // The size the file had when it was opened.
    std::uintmax_t size() const { return size_; }
    // Which file was opened and its state then; nothing where the system
    // gives no such identity.
    const std::optional<FileStamp>& stamp() const { return stamp_; }
    // The stamp the open file has now: it differs from `stamp` when the file
    // was written since it was opened.
    std::optional<FileStamp> stamp_now() const;
    // Reading goes on from `offset` bytes into the file.
    void seek(std::uintmax_t offset);

    // Up to `count` bytes; 0 at the end. Throws Error naming the file when the
    // system fails the read.
    std::size_t read(char* into, std::size_t count);

    // Throws Error naming the file and the limit when the file was larger
    // than the limit when it was opened.
    void check_size(const InputLimit& limit) const;

    // The rest of the file, to its real end (it may have changed size since it
    // was opened); after a seek, from there. Throws Error naming the file and
    // the limit, before reading it, when the file holds more than `limit`
    // bytes, and also when it grows past the limit while it is read.
    std::string read_all(const InputLimit& limit);

  private:
    std::filesystem::path path_;
    Status status_ = Status::Missing;
    int error_ = 0;  // the system's error when Unreadable
    std::uintmax_t size_ = 0;
    std::uintmax_t offset_ = 0;  // where the last seek put the reading
    std::optional<FileStamp> stamp_;
#ifdef _WIN32
    void* file_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// The whole of a regular file, or nothing when it is missing, not a regular
// file or cannot be opened. A failed read, or a file larger than `limit`,
// throws Error naming the file.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             const InputLimit& limit);

}  // namespace fenwarp
