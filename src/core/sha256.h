#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenwarp {

class InputFile;

// The state of a SHA-256 after a whole number of its 64-byte blocks. A
// digest can go on from it without the bytes before: a file that begins with
// bytes already hashed once need not have them hashed again.
struct Sha256Midstate {
    static constexpr std::uint64_t block = 64;
    std::uint64_t bytes = 0;  // a multiple of `block`
    std::array<std::uint32_t, 8> words{};

    // The state as 64 hexadecimal digits, and back; nothing when the text
    // is not such a state.
    std::string words_hex() const;
    static std::optional<Sha256Midstate> from_hex(std::uint64_t bytes, std::string_view words);
    bool operator==(const Sha256Midstate&) const = default;
};

// SHA-256 of bytes given piece by piece, as lowercase hexadecimal.
class Sha256 {
  public:
    Sha256();
    // Goes on from a state taken earlier, as if its bytes had been given.
    explicit Sha256(const Sha256Midstate& from);
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view bytes);
    // The bytes of `file` from `from` up to `to`, or to its end if sooner,
    // read through `buffer` (sized by the caller). Throws Error when the file
    // cannot be read.
    void update_from(const InputFile& file, std::uintmax_t from, std::uintmax_t to,
                     std::vector<char>& buffer);
    // The bytes given so far, a starting state's included.
    std::uint64_t size() const;
    // The state now; nothing unless a whole number of blocks was given.
    std::optional<Sha256Midstate> midstate() const;
    // The digest of everything given; the object is spent afterwards.
    std::string hex();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

std::string sha256_hex(std::string_view bytes);

// The digest of a regular file, or nothing when there is none at the path.
std::optional<std::string> sha256_of_file(const std::filesystem::path& path);

// The digest of an open file, whole. Throws Error when it cannot be read.
std::string sha256_of(const InputFile& file);

}  // namespace fenwarp
