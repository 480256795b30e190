#include "core/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/error.h"
#include "core/file_system.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fenwarp {

namespace fs = std::filesystem;

namespace {

std::optional<std::size_t> injected_fault;       // see ScopedOutputFault
std::optional<std::size_t> renames_before_stop;  // see ScopedStopBeforeRename

// A name nobody else is using at this moment: the target's name, a process
// and call stamp and a random part. Creation with "x" still decides.
fs::path temporary_name(const fs::path& target) {
    static std::atomic<unsigned> calls{0};
    static thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const auto stamp = std::to_string(random() % 100000000) + "-" + std::to_string(++calls);
    fs::path name = target;
    name += "." + stamp + ".tmp";
    return name;
}

}  // namespace

void refuse_unless_regular_or_absent(const fs::path& target) {
    std::error_code ec;
    const auto status = fs::symlink_status(target, ec);
    if (ec || status.type() == fs::file_type::not_found) return;
    if (status.type() != fs::file_type::regular)
        throw Error("Cannot write file " + target.string() + ": it is not a regular file");
}

ScopedOutputFault::ScopedOutputFault(std::size_t bytes) {
    injected_fault = bytes;
}
ScopedOutputFault::~ScopedOutputFault() {
    injected_fault.reset();
}

ScopedStopBeforeRename::ScopedStopBeforeRename(std::size_t renames) {
    renames_before_stop = renames;
}
ScopedStopBeforeRename::~ScopedStopBeforeRename() {
    renames_before_stop.reset();
}

#ifdef _WIN32

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {
    refuse_unless_regular_or_absent(target_);
    for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        temporary_ = temporary_name(target_);
        file_ = _wfopen(temporary_.c_str(), L"wbx");  // exclusive: never an existing file
        if (file_ == nullptr && errno != EEXIST) fail("Cannot create file", errno);
    }
    if (file_ == nullptr) fail("Cannot create file", EEXIST);
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool OutputFile::is_open() const {
    return file_ != nullptr;
}

bool OutputFile::put(const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, file_) == size;
}

int OutputFile::close_file(bool to_disk) {
    std::FILE* file = file_;
    file_ = nullptr;
    // On disk before the rename puts it in place (see commit).
    const int flushed =
        !to_disk || (std::fflush(file) == 0 && _commit(_fileno(file)) == 0) ? 0 : errno;
    const int closed = std::fclose(file) == 0 ? 0 : errno;
    return flushed != 0 ? flushed : closed;
}

#else

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {
    refuse_unless_regular_or_absent(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = temporary_name(target_);
        // O_EXCL: never an existing file, never through a link.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) fail("Cannot create file", errno);
    }
    if (fd_ < 0) fail("Cannot create file", EEXIST);
}

bool OutputFile::is_open() const {
    return fd_ >= 0;
}

bool OutputFile::put(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd_, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = ENOSPC;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

int OutputFile::close_file(bool to_disk) {
    const int fd = fd_;
    fd_ = -1;
    // On disk before the rename puts it in place (see commit).
    if (to_disk && ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

#endif

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::write(std::string_view bytes) {
    if (!is_open()) throw Error("Cannot write file " + target_.string() + ": not open");
    if (injected_fault && written_ + bytes.size() > *injected_fault) {
        const auto room = *injected_fault - std::min(written_, *injected_fault);
        put(bytes.data(), room);
        fail("Cannot write file", ENOSPC);
    }
    written_ += bytes.size();
    if (!bytes.empty() && !put(bytes.data(), bytes.size())) fail("Cannot write file", errno);
}

void OutputFile::commit() {
    if (!is_open()) throw Error("Cannot write file " + target_.string() + ": not open");
    if (const int error = close_file(true); error != 0) fail("Cannot write file", error);
    // Checked again just before the rename: a link or FIFO put there while we
    // wrote is refused too (rename itself would replace a link, not follow it).
    refuse_unless_regular_or_absent(target_);
    if (renames_before_stop) {
        if (*renames_before_stop == 0) throw SimulatedStop{};
        --*renames_before_stop;
    }
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) fail("Cannot replace file", ec.value());
    temporary_.clear();
}

void OutputFile::fail(const char* what, int error) {
    const std::string reason = std::strerror(error);
    discard();
    throw Error(std::string(what) + " " + target_.string() + ": " + reason);
}

void OutputFile::discard() {
    if (is_open()) close_file(false);  // the file goes: nothing to flush
    if (!temporary_.empty()) {
        remove_quietly(temporary_);
        temporary_.clear();
    }
}

}  // namespace fenwarp
