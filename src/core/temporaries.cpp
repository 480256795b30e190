#include "core/temporaries.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fenwarp {

namespace fs = std::filesystem;

namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "<name>.<digits>-<digits><suffix>", or "<name>.<digits><suffix>" as older
// versions named scratch folders.
bool temporary_of(std::string_view entry, std::string_view name, std::string_view suffix) {
    if (entry.size() <= name.size() + 1 + suffix.size()) return false;
    if (!entry.starts_with(name) || entry[name.size()] != '.' || !entry.ends_with(suffix)) {
        return false;
    }
    const std::string_view middle =
        entry.substr(name.size() + 1, entry.size() - name.size() - 1 - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos) return all_digits(middle);
    return all_digits(middle.substr(0, dash)) && all_digits(middle.substr(dash + 1));
}

}  // namespace

fs::path temporary_name(const fs::path& target, std::string_view suffix) {
    static std::atomic<unsigned> calls{0};
    static thread_local std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const auto stamp = std::to_string(random() % 100000000) + "-" + std::to_string(++calls);
    fs::path name = target;
    name += "." + stamp + std::string(suffix);
    return name;
}

#ifdef _WIN32

// A file open for writing cannot be removed on Windows: a writer in use keeps
// its temporary file without a lock.
bool TemporaryHold::take(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void TemporaryHold::release() {}

#else

bool TemporaryHold::take(const fs::path& path) {
    release();
    // O_NOFOLLOW: a link standing at the name is never taken; O_NONBLOCK: nor
    // does anything else make the open wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat held {};
    struct stat named {};
    // Removed before the lock was had, or another thing put at the name since.
    const bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                      held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
                      named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (!ours) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void TemporaryHold::release() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
}

#endif

void remove_stale_temporaries(const fs::path& target, std::string_view suffix, fs::file_type kind) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (!temporary_of(entry.filename().string(), name, suffix)) continue;
        std::error_code ignored;
        if (fs::symlink_status(entry, ignored).type() != kind) continue;
#ifdef _WIN32
        if (kind == fs::file_type::directory) continue;  // no hold tells a folder in use
#endif
        TemporaryHold hold;
        if (!hold.take(entry)) continue;  // a writer still at work
        if (kind == fs::file_type::directory) {
            fs::remove_all(entry, ignored);
        } else {
            fs::remove(entry, ignored);
        }
    }
}

}  // namespace fenwarp
