#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/outcome.h"

namespace fenwarp::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("fenwarp-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What an operation's outcome shows, one text a problem: its errors, then
// its warnings, each its headline, place and reason.
inline std::vector<std::string> shown(const Outcome& outcome) {
    std::vector<std::string> texts;
    for (const auto* problems : {&outcome.errors, &outcome.warnings}) {
        for (const Problem& problem : *problems) texts.push_back(problem.text());
    }
    return texts;
}

// The first error's place and reason, as one line; empty when there is none.
inline std::string first_error(const Outcome& outcome) {
    return outcome.errors.empty() ? std::string() : outcome.errors.front().text();
}

// The headlines alone, errors then warnings: the messages the dialogs
// have always shown.
inline std::vector<std::string> all_headlines(const Outcome& outcome) {
    std::vector<std::string> texts;
    for (const auto* problems : {&outcome.errors, &outcome.warnings}) {
        for (const Problem& problem : *problems) texts.push_back(problem.headline);
    }
    return texts;
}

}  // namespace fenwarp::test
