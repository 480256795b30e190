#include "core/firmware/flash_writer.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace fenwarp {

std::string flash_writer_parameter(const std::filesystem::path& image, int port_index) {
    return "\"" + image.string() + "\"" + "\xC2\xB6" + std::to_string(port_index);
}

bool parameter_can_carry(const std::filesystem::path& image) {
    return image.string().find('"') == std::string::npos;
}

std::filesystem::path writer_port_hold(const std::filesystem::path& program_folder,
                                       int port_index) {
    return program_folder / (".Torquill-COM" + std::to_string(port_index + 1) + ".lock");
}

bool ProcessLauncher::running() {
    forget_ended();
    return !started_.empty();
}

#ifdef _WIN32

ProcessLauncher::~ProcessLauncher() {
    for (std::intptr_t process : started_) CloseHandle(reinterpret_cast<HANDLE>(process));
}

// A process started here does not hold the file: the port is guarded within
// the program only.
bool port_in_use(const std::filesystem::path&) {
    return false;
}

Outcome ProcessLauncher::start(const std::filesystem::path& program, const std::string& argument,
                               const std::filesystem::path&) {
    forget_ended();
    std::wstring command =
        L"\"" + program.wstring() + L"\" " +
        std::filesystem::path(std::u8string(argument.begin(), argument.end())).wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return Outcome::failure(Place{program.string()}, "the system did not start it (error " +
                                                             std::to_string(GetLastError()) + ")");
    }
    CloseHandle(process.hThread);
    started_.push_back(reinterpret_cast<std::intptr_t>(process.hProcess));
    return Outcome::success();
}

void ProcessLauncher::forget_ended() {
    std::erase_if(started_, [](std::intptr_t process) {
        const auto handle = reinterpret_cast<HANDLE>(process);
        if (WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) return false;
        CloseHandle(handle);
        return true;
    });
}

#else

// Writers still running go on after the program has ended.
ProcessLauncher::~ProcessLauncher() = default;

namespace {

int open_hold(const std::filesystem::path& hold, int flags) {
    return ::open(hold.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | flags, 0644);
}

}  // namespace

bool port_in_use(const std::filesystem::path& hold) {
    const int fd = open_hold(hold, O_CLOEXEC);
    if (fd < 0) return false;  // no folder to hold it in: nothing holds it
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

Outcome ProcessLauncher::start(const std::filesystem::path& program, const std::string& argument,
                               const std::filesystem::path& hold) {
    forget_ended();
    std::string path = program.string();
    std::string text = argument;
    char* argv[] = {path.data(), text.data(), nullptr};
    // Locked here and inherited by the writer, which then alone keeps the
    // lock: it ends with the writer.
    const int fd = hold.empty() ? -1 : open_hold(hold, 0);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Outcome::failure(Place{hold.string()}, "another flash writer holds the port");
    }
    pid_t pid = 0;
    const int refused = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
    if (fd >= 0) ::close(fd);
    if (refused != 0) return Outcome::failure(Place{path}, std::strerror(refused));
    started_.push_back(pid);
    return Outcome::success();
}

void ProcessLauncher::forget_ended() {
    // waitpid gives the pid once the child has ended, and -1 when it is no
    // longer ours to wait for (SIGCHLD ignored reaps it at once): both ended.
    std::erase_if(started_, [](std::intptr_t pid) {
        int status = 0;
        return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
    });
}

#endif

}  // namespace fenwarp
