#include "core/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/error.h"
#include "core/file_system.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fenwarp {

namespace fs = std::filesystem;

namespace {

std::optional<std::size_t> injected_fault;       // see ScopedOutputFault
std::optional<std::size_t> renames_before_stop;  // see ScopedStopBeforeRename

constexpr std::string_view temporary_suffix = ".tmp";

[[noreturn]] void refuse(const fs::path& target, const std::string& reason) {
    throw Error("Cannot write file " + target.string() + ": " + reason);
}

}  // namespace

std::optional<fs::perms> check_output_target(const fs::path& target) {
    std::error_code ec;
    // A folder that is a link would take the output anywhere it points
    // (a project's "bin" made a link to a folder outside it).
    if (target.has_parent_path() && fs::is_symlink(target.parent_path(), ec)) {
        refuse(target, "its folder " + target.parent_path().string() + " is a symbolic link");
    }
    const auto status = fs::symlink_status(target, ec);
    if (ec || status.type() == fs::file_type::not_found) return std::nullopt;
    if (status.type() != fs::file_type::regular) refuse(target, "it is not a regular file");
    // Made read-only by its owner: a rename would replace it all the same.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        refuse(target, "it is read-only");
    }
    return status.permissions();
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
    check_output_target(target_);
    remove_stale_temporaries(target_, temporary_suffix, fs::file_type::regular);
    for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        temporary_ = temporary_name(target_, temporary_suffix);
        file_ = _wfopen(temporary_.c_str(), L"wbx");  // exclusive: never an existing file
        if (file_ == nullptr && errno != EEXIST) fail("Cannot create file", errno);
    }
    if (file_ == nullptr) fail("Cannot create file", EEXIST);
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void OutputFile::keep_attributes(fs::perms) {}  // the read-only attribute is refused before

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
    check_output_target(target_);
    remove_stale_temporaries(target_, temporary_suffix, fs::file_type::regular);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = temporary_name(target_, temporary_suffix);
        // O_EXCL: never an existing file, never through a link.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) fail("Cannot create file", errno);
        if (fd_ >= 0 && !hold_.take(temporary_)) {
            // Taken for a stale one by another writer's clean-up, which removes
            // it: this writer starts again under a new name.
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) fail("Cannot create file", EEXIST);
}

void OutputFile::keep_attributes(fs::perms kept) {
    // The old file's permissions, never its set-ID bits, and its group where
    // this user may give it; the owner is always the writer.
    struct stat old {};
    if (::lstat(target_.c_str(), &old) == 0 && old.st_gid != ::getegid()) {
        const int refused = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
        (void)refused;  // not a group of this user: the new file keeps the writer's
    }
    // After the change of group, which may clear some of them.
    ::fchmod(fd_, static_cast<mode_t>(kept & fs::perms::all));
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
    // Checked again just before the rename: a link or FIFO put there while we
    // wrote is refused too (rename itself would replace a link, not follow it),
    // and the permissions kept are those the file has now.
    std::optional<fs::perms> kept;
    try {
        kept = check_output_target(target_);
    } catch (const Error&) {
        discard();
        throw;
    }
    if (kept) keep_attributes(*kept);
    if (const int error = close_file(true); error != 0) fail("Cannot write file", error);
    if (renames_before_stop) {
        if (*renames_before_stop == 0) throw SimulatedStop{};
        --*renames_before_stop;
    }
    std::error_code ec;
    fs::rename(temporary_, target_, ec);
    if (ec) fail("Cannot replace file", ec.value());
    temporary_.clear();
    hold_.release();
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
    hold_.release();
}

}  // namespace fenwarp
