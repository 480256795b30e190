#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace fenwarp {

class InputFile;

// The one way any output reaches the disk. The bytes go to a temporary file
// created exclusively beside the target under a name no other writer can
// hold, and one rename puts it in place at `commit`. Nothing is ever written
// through a symbolic link or onto something that is not a regular file: such
// a target is refused before a byte is written. An OutputFile that is
// destroyed without a commit removes its temporary file, so a write that fails
// part way leaves the old file whole and nothing behind. Every failure throws
// Error naming the target and the system's reason.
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
    std::uintmax_t copy_through(const InputFile& from, std::uintmax_t offset,
                                std::uintmax_t length);
    bool is_open() const;
    bool put(const char* data, std::size_t size);  // false with errno set
    int close_file();                              // 0 or the error

    std::filesystem::path target_;
    std::filesystem::path temporary_;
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

// Throws Error when `target` exists and is not a regular file (a link, a
// folder, a FIFO, a device): outputs are never written there.
void refuse_unless_regular_or_absent(const std::filesystem::path& target);

}  // namespace fenwarp
