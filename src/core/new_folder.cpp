#include "core/new_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "core/error.h"

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace fenwarp {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view building_suffix = ".new";

// What the temporary names are made from: ".<name>" beside the target, so
// that a folder being built stays out of sight in folder lists.
fs::path hidden(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string());
}

[[noreturn]] void refuse(const fs::path& target, const std::string& reason) {
    throw Error("Cannot create folder " + target.string() + ": " + reason);
}

// Renames without ever replacing what stands at `to`; false with errno set.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without the flag: asked first, which leaves a moment open.
#endif
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    fs::rename(from, to, ec);
    errno = ec.value();
    return !ec;
}

}  // namespace

NewFolder::NewFolder(fs::path target) : target_(std::move(target)) {
    if (target_.filename().empty()) target_ = target_.parent_path();
    remove_stale_temporaries(hidden(target_), building_suffix, fs::file_type::directory);
    for (int attempt = 0; attempt < 100 && building_.empty(); ++attempt) {
        const fs::path candidate = temporary_name(hidden(target_), building_suffix);
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            // Lost to another build's clean-up, which removes it.
            if (hold_.take(candidate)) building_ = candidate;
        } else if (ec) {
            refuse(target_, ec.message());
        }
    }
    if (building_.empty()) refuse(target_, "no temporary folder could be made beside it");
}

NewFolder::~NewFolder() {
    if (building_.empty()) return;
    std::error_code ignored;
    fs::remove_all(building_, ignored);
}

void NewFolder::place(bool into_empty) {
    if (into_empty) {
        // rename replaces an empty folder in one step, and fails on any other.
        std::error_code ec;
#ifdef _WIN32
        if (fs::is_directory(fs::symlink_status(target_, ec)) && fs::is_empty(target_, ec)) {
            fs::remove(target_, ec);
        }
#endif
        fs::rename(building_, target_, ec);
        if (ec) refuse(target_, ec.message());
    } else if (!rename_no_replace(building_, target_)) {
        refuse(target_, errno == EEXIST ? "it already exists" : std::strerror(errno));
    }
    building_.clear();
    hold_.release();
}

}  // namespace fenwarp
