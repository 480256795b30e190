/*
 * Wraps std::filesystem tests and a removal in calls that take an error_code and ignore it, so
 * each answers false or does nothing instead of throwing; a whole output goes through OutputFile,
 * committed only after the write.
 */
#include "core/file_system.h"

#include <system_error>

#include "core/output_file.h"

namespace fenwarp {

bool is_file(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool exists_at(const std::filesystem::path& path) {
    std::error_code ignored;
    // symlink_status does not follow a link, so a dangling link still counts as something standing
    // at the path.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::filesystem::path followed_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(folder, ec)) return folder;
    std::filesystem::path target = std::filesystem::canonical(folder, ec);
    // When is_symlink fails, or the link cannot be resolved, the path comes back unchanged rather
    // than empty.
    return ec ? folder : target;
}

void remove_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void write_file_atomically(const std::filesystem::path& path, std::string_view bytes) {
    OutputFile out(path);
    out.write(bytes);
    out.commit();
}

}  // namespace fenwarp
