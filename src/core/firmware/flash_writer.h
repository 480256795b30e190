#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/outcome.h"

namespace fenwarp {

// The flash writer beside the program, which programs the gateway.
inline constexpr const char* flash_writer_name = "Torquill.exe";

// What the flash writer is given: the image path in double quotes, "¶" and
// the port index (0 for COM1), with nothing between them.
std::string flash_writer_parameter(const std::filesystem::path& image, int port_index);

// The parameter says which image it names without doubt: a path holding a
// double quote would end the quoted path early ("/p/x"¶7/New.sx"¶1 could
// be read at either quote), so no writer may be started with one.
bool parameter_can_carry(const std::filesystem::path& image);

// The file in the program folder that a flash writer on the port holds locked
// for as long as it runs: every instance of the program, the command line
// included, sees that the port is in use, and the system lets go of the lock
// when the writer ends, however it ends.
std::filesystem::path writer_port_hold(const std::filesystem::path& program_folder, int port_index);
// A writer holds the file now.
bool port_in_use(const std::filesystem::path& hold);

// Starts the flash writer and knows whether a writer it started still runs.
// The firmware dialog holds one for the whole program; tests put one of
// their own in its place.
class FlashWriterLauncher {
  public:
    virtual ~FlashWriterLauncher() = default;
    // Starts the program with the text as its one argument, without waiting;
    // done when it was started, else the reason at the program (or at the
    // port's file, when another writer holds it). The program holds `hold`
    // (see writer_port_hold) for as long as it runs.
    virtual Outcome start(const std::filesystem::path& program, const std::string& argument,
                          const std::filesystem::path& hold) = 0;
    // A writer started here has not ended yet.
    virtual bool running() = 0;
};

// Starts the writer as a process of its own, with the text exactly as it is:
// no shell, no waiting. The child inherits the current directory.
class ProcessLauncher : public FlashWriterLauncher {
  public:
    ProcessLauncher() = default;
    ~ProcessLauncher() override;
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    Outcome start(const std::filesystem::path& program, const std::string& argument,
                  const std::filesystem::path& hold) override;
    bool running() override;

  private:
    // Forgets the writers that have ended (and reaps them, so that they do
    // not pile up as zombies; the process-wide SIGCHLD handling is left as
    // it is).
    void forget_ended();

    std::vector<std::intptr_t> started_;  // process ids; process handles on Windows
};

}  // namespace fenwarp
