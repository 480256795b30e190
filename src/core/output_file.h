#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/temporaries.h"

namespace fenwarp {

class InputFile;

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

    // The output will be about `bytes` long: where the file system can, its
    // room is taken now, in one piece. Besides keeping the file whole on disk,
    // this spares the rename over an older file from first allocating and
    // flushing every block written (ext4 does so for a file replaced by
    // rename). Room left over is given back at `commit`.
    void reserve(std::uintmax_t bytes);
    void write(std::string_view bytes);
    // Adds `length` bytes of `from`, read from `offset` on; where the system
    // can, they go from file to file without passing through this process.
    // Returns the bytes added: fewer only where `from` ends before.
    std::uintmax_t copy_from(const InputFile& from, std::uintmax_t offset, std::uintmax_t length);
    // Closes the temporary file and renames it over the target.
    void commit();

    const std::filesystem::path& target() const { return target_; }
    // Where the bytes are until `commit`.
    const std::filesystem::path& temporary() const { return temporary_; }

  private:
    [[noreturn]] void fail(const char* what, int error);
    void discard();
    void keep_attributes(std::filesystem::perms kept);
    std::uintmax_t copy_through(const InputFile& from, std::uintmax_t offset,
                                std::uintmax_t length);
    bool is_open() const;
    bool put(const char* data, std::size_t size);  // false with errno set
    int close_file();                              // 0 or the error

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    TemporaryHold hold_;  // marks the temporary file as in use
#ifdef _WIN32
    std::FILE* file_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::size_t written_ = 0;
    std::uintmax_t reserved_ = 0;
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

// Throws Error naming the target when an output may not be written there: its
// folder is a symbolic link, something other than a regular file stands there
// (a link, a folder, a FIFO, a device), or the file there is read-only.
// Returns the permissions of the file there, which its replacement keeps;
// nothing when there is none.
std::optional<std::filesystem::perms> check_output_target(const std::filesystem::path& target);

}  // namespace fenwarp
