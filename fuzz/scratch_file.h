#pragma once

// Where a fuzz target puts the bytes it was given, for code that reads files:
// in the current folder, which scripts/fuzz makes for each target and removes
// afterwards, as libFuzzer ends without running atexit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fenwarp::fuzz {

// A folder of this run's own.
inline const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::absolute("fenwarp-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

// Writes the bytes as the file `name` of the scratch folder and returns its path.
inline std::filesystem::path scratch_file(const std::string& name, const std::uint8_t* data,
                                          std::size_t size) {
    const std::filesystem::path path = scratch_folder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fenwarp::fuzz
