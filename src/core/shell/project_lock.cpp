/*
 * Takes an exclusive advisory lock on a lock file inside a project folder, counted per process so
 * that nested holders share one system lock. The constructor turns the folder into a key and looks
 * it up in a process-wide map under a mutex. If the key is present it only raises the count;
 * otherwise it opens the lock file, retries the lock every 20 ms until the wait runs out, and
 * records the handle with a count of 1. The destructor lowers the count and closes the file at
 * zero, which lets go of the lock.
 */
#include "core/shell/project_lock.h"

#include <map>
#include <mutex>
#include <thread>

#include "core/error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace fenwarp {
namespace {

#ifdef _WIN32
using Handle = HANDLE;
const Handle no_handle = INVALID_HANDLE_VALUE;

Handle open_lock_file(const std::filesystem::path& path) {
    // OPEN_ALWAYS creates the file when missing, and the share flags let other processes open it
    // too, so the lock decides, not the open.
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool try_lock(Handle handle) {
    OVERLAPPED at{};
    // Locks one byte at offset 0; with LOCKFILE_FAIL_IMMEDIATELY it answers false at once instead
    // of waiting.
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}
void close_lock_file(Handle handle) {
    CloseHandle(handle);  // lets go of the lock
}
std::string last_error() {
    return "system error " + std::to_string(GetLastError());
}
#else
using Handle = int;
const Handle no_handle = -1;

Handle open_lock_file(const std::filesystem::path& path) {
    // No link is followed: the lock file is never a way to write elsewhere.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
}
bool try_lock(Handle handle) {
    // LOCK_NB makes flock fail at once when another holds the file, so the caller's loop sets the
    // pace.
    return ::flock(handle, LOCK_EX | LOCK_NB) == 0;
}
void close_lock_file(Handle handle) {
    ::close(handle);  // lets go of the lock
}
std::string last_error() {
    return std::strerror(errno);
}
#endif

// The locks this process holds, by folder, with how often each is held.
struct Held {
    Handle handle = no_handle;
    int count = 0;
};
std::mutex held_mutex;
// Keyed by the folder's string, so every ProjectLock on the same folder in this process meets the
// same entry.
std::map<std::string, Held> held;

}  // namespace

std::string project_busy_message(const std::filesystem::path& project_dir) {
    return "The project " + project_dir.string() +
           " is busy: another Update Device or save is working on it; nothing was done. Try "
           "again when it has ended.";
}

ProjectLock::ProjectLock(const std::filesystem::path& project_dir)
    : ProjectLock(project_dir, patience) {}

ProjectLock::ProjectLock(const std::filesystem::path& project_dir, std::chrono::milliseconds wait) {
    std::error_code ec;
    // weakly_canonical resolves ".." and links in the existing part, so "proj/../proj" and "proj"
    // give one key; on failure the path as given is the key.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(project_dir, ec);
    key_ = (ec ? project_dir : folder).string();
    // The mutex stays locked through the wait below, so other threads taking or dropping any
    // ProjectLock wait along with it.
    std::lock_guard<std::mutex> guard(held_mutex);
    if (auto it = held.find(key_); it != held.end()) {
        ++it->second.count;
        return;
    }
    const std::filesystem::path path = project_dir / file_name;
    const Handle handle = open_lock_file(path);
    // No folder, nothing to hold: what was to be written there fails next,
    // naming its own file.
    if (handle == no_handle && !std::filesystem::is_directory(project_dir, ec)) return;
    if (handle == no_handle) {
        throw Error("Cannot lock the project: " + path.string() + ": " + last_error());
    }
    // With the default 2000 ms patience this allows about 100 tries, 20 ms apart.
    const auto give_up = std::chrono::steady_clock::now() + wait;
    while (!try_lock(handle)) {
        if (std::chrono::steady_clock::now() >= give_up) {
            // Closed here because a constructor that throws gets no destructor call, and no entry
            // was made.
            close_lock_file(handle);
            throw Error(project_busy_message(project_dir));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    held[key_] = Held{handle, 1};
}

ProjectLock::~ProjectLock() {
    std::lock_guard<std::mutex> guard(held_mutex);
    auto it = held.find(key_);
    if (it == held.end()) return;
    // An inner holder only lowers the count; the outermost one closes the file.
    if (--it->second.count > 0) return;
    close_lock_file(it->second.handle);
    held.erase(it);
}

}  // namespace fenwarp
