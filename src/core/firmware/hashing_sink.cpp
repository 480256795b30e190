/*
 * Writes each spliced piece to the output file and hands it to a digest taken on its own thread,
 * skipping the bytes of a beginning whose midstate was supplied. Without one, prefix_ends flushes
 * whole blocks and records the midstate for later images. With one, it only checks whether at
 * least that many bytes had passed.
 */
#include "core/firmware/hashing_sink.h"

#include <algorithm>

namespace fenwarp {

HashingSink::HashingSink(OutputFile& out, const std::optional<Sha256Midstate>& known_prefix)
    : out_(out), known_(known_prefix), sha_(known_prefix), feed_(sha_) {}

void HashingSink::write(std::string_view bytes) {
    out_.write(bytes);
    // The known beginning is not hashed again.
    if (known_ && written_ < known_->bytes) {
        // Example: a known beginning of 1000 bytes, 900 already written, and a 300-byte piece. The
        // first 100 bytes are skipped and the other 200 are hashed.
        const std::uint64_t skip = std::min<std::uint64_t>(bytes.size(), known_->bytes - written_);
        bytes.remove_prefix(static_cast<std::size_t>(skip));
        written_ += skip;
    }
    written_ += bytes.size();
    feed_.add(bytes);
}

void HashingSink::prefix_ends() {
    if (known_) {
        known_broken_ = written_ < known_->bytes;
        return;
    }
    feed_.flush_whole_blocks();
    sha_.take_midstate();
}

void HashingSink::finish_writing() {
    feed_.flush();
}

std::string HashingSink::hex() {
    finish_writing();
    return sha_.hex();
}

std::optional<Sha256Midstate> HashingSink::prefix() const {
    if (known_) return known_broken_ ? std::nullopt : known_;
    return sha_.midstate();
}

bool HashingSink::digest_trusted() const {
    return !known_broken_;
}

}  // namespace fenwarp
