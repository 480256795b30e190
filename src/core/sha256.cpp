#include "core/sha256.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "core/input_file.h"
#include "core/int_text.h"

namespace fenwarp {

struct Sha256::Context {
    sha256_ctx state;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    sha256_init(&context_->state);
}

Sha256::Sha256(const Sha256Midstate& from) : Sha256() {
    for (std::size_t i = 0; i < from.words.size(); ++i) context_->state.state[i] = from.words[i];
    context_->state.count = from.bytes / Sha256Midstate::block;
}

Sha256::~Sha256() = default;

void Sha256::update_from(const InputFile& file, std::uintmax_t from, std::uintmax_t to,
                         std::vector<char>& buffer) {
    for (std::uintmax_t at = from; at < to;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uintmax_t>(buffer.size(), to - at));
        const std::size_t got = file.read_at(at, buffer.data(), want);
        if (got == 0) return;  // the file ends sooner
        update(std::string_view(buffer.data(), got));
        at += got;
    }
}

std::uint64_t Sha256::size() const {
    return context_->state.count * Sha256Midstate::block + context_->state.index;
}

std::optional<Sha256Midstate> Sha256::midstate() const {
    if (context_->state.index != 0) return std::nullopt;
    Sha256Midstate taken;
    taken.bytes = size();
    for (std::size_t i = 0; i < taken.words.size(); ++i) taken.words[i] = context_->state.state[i];
    return taken;
}

void Sha256::update(std::string_view bytes) {
    sha256_update(&context_->state, bytes.size(),
                  reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256::hex() {
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context_->state, sizeof digest, digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

std::string Sha256Midstate::words_hex() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint32_t word : words) {
        for (int shift = 28; shift >= 0; shift -= 4) text += digits[(word >> shift) & 0xF];
    }
    return text;
}

std::optional<Sha256Midstate> Sha256Midstate::from_hex(std::uint64_t bytes, std::string_view text) {
    if (bytes % block != 0 || text.size() != 64) return std::nullopt;
    Sha256Midstate state;
    state.bytes = bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = hex_digit(text[i]);
        if (digit < 0 || std::isupper(static_cast<unsigned char>(text[i]))) return std::nullopt;
        state.words[i / 8] = state.words[i / 8] << 4 | static_cast<std::uint32_t>(digit);
    }
    return state;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 sha;
    sha.update(bytes);
    return sha.hex();
}

std::optional<std::string> sha256_of_file(const std::filesystem::path& path) {
    InputFile file(path);
    if (!file.is_open()) return std::nullopt;
    return sha256_of(file);
}

std::string sha256_of(const InputFile& file) {
    Sha256 sha;
    std::vector<char> buffer(1 << 16);
    sha.update_from(file, 0, UINTMAX_MAX, buffer);
    return sha.hex();
}

}  // namespace fenwarp
