/*
 * Opens input files so that a FIFO or device standing at the path can never block, takes only
 * regular files, and reads them in pieces or whole under a size limit. The constructor fixes the
 * status, the size and, outside Windows, the stamp once; problem() turns the status into message
 * text; read_all reads from the last seek to the file's real end. Each path an InputFile is made
 * for is listed in the ScopedOpenLog alive at that moment. On Windows the type is checked by path
 * before opening, and no stamp is given.
 */
#include "core/input_file.h"

#include <cerrno>
#include <cstring>

#include "core/error.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fenwarp {

namespace {
// At most one log is listed to: a newer ScopedOpenLog takes over, and ending either one clears
// this rather than bringing back an earlier one.
ScopedOpenLog* open_log = nullptr;

void log_open(const std::filesystem::path& path) {
    if (open_log != nullptr) open_log->opened.push_back(path);
}
}  // namespace

ScopedOpenLog::ScopedOpenLog() {
    open_log = this;
}

ScopedOpenLog::~ScopedOpenLog() {
    open_log = nullptr;
}

#ifdef _WIN32

InputFile::InputFile(const std::filesystem::path& path) : path_(path) {
    log_open(path);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A status error leaves status_ at its default, Missing, the same as a file that is not there.
    if (ec || status.type() == std::filesystem::file_type::not_found) return;
    if (status.type() != std::filesystem::file_type::regular) {
        status_ = Status::NotRegular;
        return;
    }
    file_ = _wfopen(path.c_str(), L"rb");
    if (file_ == nullptr) error_ = errno;
    status_ = file_ != nullptr ? Status::Open : Status::Unreadable;
    if (file_ != nullptr) size_ = std::filesystem::file_size(path, ec);
}

InputFile::~InputFile() {
    if (file_ != nullptr) std::fclose(static_cast<std::FILE*>(file_));
}

std::optional<FileStamp> InputFile::stamp_now() const {
    return std::nullopt;
}

void InputFile::seek(std::uintmax_t offset) {
    offset_ = offset;
    if (_fseeki64(static_cast<std::FILE*>(file_), static_cast<long long>(offset), SEEK_SET) != 0)
        throw Error("Cannot read " + path_.string());
}

std::size_t InputFile::read(char* into, std::size_t count) {
    auto* file = static_cast<std::FILE*>(file_);
    const std::size_t got = std::fread(into, 1, count, file);
    if (got == 0 && std::ferror(file)) throw Error("Cannot read " + path_.string());
    return got;
}

#else

InputFile::InputFile(const std::filesystem::path& path) : path_(path) {
    log_open(path);
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT and ENOTDIR mean nothing stands at the path, so the file is Missing; any other error
    // is Unreadable, and its errno is kept for problem().
    if (fd_ < 0) {
        error_ = errno;
        status_ = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
        return;
    }
    struct stat info {};
    // The type is checked on the open descriptor, so it is the file that was actually opened, not
    // whatever the name points to later.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = Status::NotRegular;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Blocking is turned back on so that later reads wait for data as usual; if F_GETFL fails, the
    // flags are left as they are.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    size_ = static_cast<std::uintmax_t>(info.st_size);
    stamp_ = file_stamp(info);
    status_ = Status::Open;
}

std::optional<FileStamp> InputFile::stamp_now() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return std::nullopt;
    return file_stamp(info);
}

void InputFile::seek(std::uintmax_t offset) {
    offset_ = offset;
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw Error("Cannot read " + path_.string() + ": " + std::strerror(errno));
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(char* into, std::size_t count) {
    if (fd_ < 0) throw Error("Cannot read " + path_.string() + ": not open");
    // A read cut short by a signal (EINTR) is tried again; any other error throws.
    for (;;) {
        const ssize_t got = ::read(fd_, into, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw Error("Cannot read " + path_.string() + ": " + std::strerror(errno));
    }
}

#endif

std::string InputFile::problem() const {
    switch (status_) {
        case Status::Open:
            return "open";
        case Status::Missing:
            return "not found";
        case Status::NotRegular:
            return "not a regular file";
        case Status::Unreadable:
            break;
    }
    // Unreadable falls through to here and shows the system's text for the saved errno.
    return std::strerror(error_);
}

namespace {

std::string size_text(std::uintmax_t bytes) {
    // A whole number of MiB or KiB is shown in that unit, otherwise in bytes: 64 << 20 gives "64
    // MiB", 3072 gives "3 KiB", 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string too_large_text(const std::filesystem::path& path, const InputLimit& limit) {
    return "Cannot read " + path.string() + ": it is larger than " + size_text(limit.bytes) +
           ", the most " + limit.kind + " may hold";
}

void InputFile::check_size(const InputLimit& limit) const {
    if (size_ > limit.bytes) throw Error(too_large_text(path_, limit));
}

std::string InputFile::read_all(const InputLimit& limit) {
    // Bytes left after the last seek, taken from the size at opening; a seek past that size gives
    // 0.
    const std::uintmax_t left = size_ > offset_ ? size_ - offset_ : 0;
    if (left > limit.bytes) throw Error(too_large_text(path_, limit));
    std::string text;
    text.resize(static_cast<std::size_t>(left));
    std::size_t filled = 0;
    for (;;) {
        // The buffer is full but the end has not been reached, so the file grew: reading goes on
        // in 4096-byte steps. With a limit of 10 and 10 bytes at opening, one byte added later
        // makes filled 11, and the check after the loop throws.
        if (filled == text.size()) {
            // Grown since it was opened: read on, but never past the limit.
            if (filled > limit.bytes) throw Error(too_large_text(path_, limit));
            text.resize(text.size() + 4096);
        }
        const std::size_t got = read(text.data() + filled, text.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    if (filled > limit.bytes) throw Error(too_large_text(path_, limit));
    text.resize(filled);
    return text;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             const InputLimit& limit) {
    InputFile file(path);
    // A file that is missing, not regular or unreadable gives nothing; only a read failure or a
    // file over the limit throws.
    if (!file.is_open()) return std::nullopt;
    return file.read_all(limit);
}

}  // namespace fenwarp
