#pragma once

#include <string>
#include <vector>

namespace fenwarp {

// A file by its name and the SHA-256 of the bytes read or written, in
// lowercase hexadecimal; empty for a file that was not there.
struct FileDigest {
    std::string name;
    std::string sha256;

    bool operator==(const FileDigest&) const = default;
};

using FileDigests = std::vector<FileDigest>;

}  // namespace fenwarp
