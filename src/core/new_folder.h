#pragma once

#include <filesystem>

#include "core/temporaries.h"

namespace fenwarp {

// A folder that appears whole or not at all: it is built under a temporary,
// hidden name beside its place and renamed there in one step. A build killed
// part way (kill -9, a power cut) leaves nothing at the place, only the
// temporary folder, which the next build of the same folder removes.
class NewFolder {
  public:
    // Makes the temporary folder. Throws Error naming `target` and the
    // system's reason.
    explicit NewFolder(std::filesystem::path target);
    // Removes the temporary folder with all it holds, unless it was placed.
    ~NewFolder();
    NewFolder(const NewFolder&) = delete;
    NewFolder& operator=(const NewFolder&) = delete;

    // Where to build.
    const std::filesystem::path& path() const { return building_; }
    const std::filesystem::path& target() const { return target_; }

    // Renames the folder into place. Nothing may stand there then, except,
    // when `into_empty`, an empty folder, which it replaces. Throws Error
    // naming the target and the system's reason; the folder is not placed then.
    void place(bool into_empty = false);

  private:
    std::filesystem::path target_;
    std::filesystem::path building_;
    TemporaryHold hold_;
};

}  // namespace fenwarp
