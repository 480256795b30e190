#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace fenwarp {

// Holds a project folder for one Update Device (compile, files, patch,
// launch) or one document save, against every other such run in this
// process or another: a run either sees the project before or after
// another, never part way. The lock is the system's advisory lock on the
// file ".fenwarp.lock" in the folder, which the system lets go of when the
// process ends, however it ends. Within one process the lock may be taken
// again while held (a save inside an update): only the outermost holder
// locks and unlocks.
class ProjectLock {
  public:
    static constexpr const char* file_name = ".fenwarp.lock";
    // How long a run waits for another to let go of the project (tests
    // shorten it).
    static inline std::chrono::milliseconds patience{2000};

    // Waits up to `wait` for another holder to let go, then throws Error
    // saying that the project is busy; nothing is held then. A folder that
    // is not there is not held: what was to be written there fails by itself.
    explicit ProjectLock(const std::filesystem::path& project_dir);
    ProjectLock(const std::filesystem::path& project_dir, std::chrono::milliseconds wait);
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

  private:
    std::string key_;
};

// "The project ... is busy": said when the lock could not be had.
std::string project_busy_message(const std::filesystem::path& project_dir);

}  // namespace fenwarp
