#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/temporaries.h"

namespace fenwarp {

// The one way any output reaches the disk. The bytes go to a temporary file
// created exclusively beside the target under a name no other writer can
// hold, and one rename puts it in place at `commit`. Nothing is ever written
// through a symbolic link, into a folder that is one, onto something that is
// not a regular file or over a file the user made read-only: such a target is
// refused before a byte is written. The new file keeps the old one's
// permissions (and its group, where the system lets us). An OutputFile that
// is destroyed without a commit removes its temporary file, so a write that
// fails part way leaves the old file whole and nothing behind; temporary
// files that a killed writer left beside the target are removed when the
// next OutputFile of that target begins. Every failure throws Error naming
// the target and the system's reason.
class OutputFile {
  public:
    explicit OutputFile(std::filesystem::path target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Flushes the temporary file to disk, closes it and renames it over the
    // target: a crash or power cut afterwards finds the new file whole, never
    // an empty or partly written one in its place.
    void commit();

    const std::filesystem::path& target() const { return target_; }
    // Where the bytes are until `commit`.
    const std::filesystem::path& temporary() const { return temporary_; }

  private:
    [[noreturn]] void fail(const char* what, int error);
    void discard();
    void keep_attributes(std::filesystem::perms kept);
    bool is_open() const;
    bool put(const char* data, std::size_t size);  // false with errno set
    int close_file(bool to_disk);                  // 0 or the error

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    TemporaryHold hold_;  // marks the temporary file as in use
#ifdef _WIN32
    std::FILE* file_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::size_t written_ = 0;
};

// Fault injection for tests: while one lives, every OutputFile fails with
// "no space left" once it has written `bytes` bytes, as a full disk would.
class ScopedOutputFault {
  public:
    explicit ScopedOutputFault(std::size_t bytes);
    ~ScopedOutputFault();
    ScopedOutputFault(const ScopedOutputFault&) = delete;
    ScopedOutputFault& operator=(const ScopedOutputFault&) = delete;
};

// Fault injection for tests: while one lives, the commit that would make
// rename number `renames` + 1 throws SimulatedStop instead, and so does every
// commit after it, as if the process had been killed just before that rename.
// SimulatedStop is no std::exception, so no handler of the program takes it.
struct SimulatedStop {};
class ScopedStopBeforeRename {
  public:
    explicit ScopedStopBeforeRename(std::size_t renames);
    ~ScopedStopBeforeRename();
    ScopedStopBeforeRename(const ScopedStopBeforeRename&) = delete;
    ScopedStopBeforeRename& operator=(const ScopedStopBeforeRename&) = delete;
};

// Throws Error naming the target when an output may not be written there: its
// folder is a symbolic link, something other than a regular file stands there
// (a link, a folder, a FIFO, a device), or the file there is read-only.
// Returns the permissions of the file there, which its replacement keeps;
// nothing when there is none.
std::optional<std::filesystem::perms> check_output_target(const std::filesystem::path& target);

}  // namespace fenwarp
