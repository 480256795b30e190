#pragma once

#include <filesystem>
#include <string_view>

namespace fenwarp {

// Temporary files and folders this program makes beside a target while it
// writes it (a document's temporary file, the scratch folder of an .xlsx
// export, a project being built). Each is named after its target and held
// under an advisory lock for as long as its writer lives, so that one left
// behind by a writer that was killed (kill -9, a power cut) can be told from
// one still in use: it is removed at the next write of the same target.

// "<target>.<random>-<count><suffix>": a name no other writer holds now.
// Creating it exclusively still decides.
std::filesystem::path temporary_name(const std::filesystem::path& target, std::string_view suffix);

// Marks a temporary file or folder as in use while it lives.
class TemporaryHold {
  public:
    TemporaryHold() = default;
    ~TemporaryHold() { release(); }
    TemporaryHold(const TemporaryHold&) = delete;
    TemporaryHold& operator=(const TemporaryHold&) = delete;

    // Takes the mark of the file or folder at `path`: false, holding nothing,
    // when it is gone or another holds it. A remover holds it while it
    // removes it, so a writer that loses that race finds it gone and makes
    // another.
    bool take(const std::filesystem::path& path);
    void release();

  private:
#ifndef _WIN32
    int fd_ = -1;
#endif
};

// Removes the temporary files or folders (`kind`) that writers of `target`
// left behind: entries of that kind beside it, named as temporary_name names
// them with `suffix`, that no living writer holds. Links are never followed
// or removed, and what cannot be removed stays for a later write.
void remove_stale_temporaries(const std::filesystem::path& target, std::string_view suffix,
                              std::filesystem::file_type kind);

}  // namespace fenwarp
