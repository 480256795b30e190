#include "core/firmware/image_splice.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/firmware/hashing_sink.h"
#include "core/sha256_worker.h"

namespace fenwarp {
namespace {

// The template piece by piece, for the splicer and the progress; the pieces
// are read into the digest's larger buffers, each handed over once the
// splicer is done with its last piece. With the digest known, nothing is
// hashed.
class TemplateReader {
  public:
    static constexpr std::size_t piece_size = 1 << 16;

    TemplateReader(InputFile& file, bool hash) : file_(file) {
        if (hash) sha_.emplace();
    }
    // The next piece, empty at the end; the one before is no longer used.
    std::string_view next() {
        if (used_ == buffer_.size()) {
            if (sha_) {
                if (used_ > 0) sha_->hash(std::move(buffer_));
                buffer_ = sha_->spare();
            } else if (buffer_.empty()) {
                buffer_.resize(Sha256Worker::buffer_size);
            }
            used_ = 0;
        }
        const std::size_t room = std::min(piece_size, buffer_.size() - used_);
        const std::size_t got = file_.read(buffer_.data() + used_, room);
        const std::string_view piece(buffer_.data() + used_, got);
        used_ += got;
        if (got == 0) finish();
        return piece;
    }
    std::string hex() { return sha_ ? sha_->hex() : std::string(); }

  private:
    void finish() {
        buffer_.resize(used_);
        if (sha_ && used_ > 0) sha_->hash(std::move(buffer_));
        buffer_.clear();
        used_ = 0;
    }

    InputFile& file_;
    std::optional<Sha256Worker> sha_;
    Sha256Worker::Buffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace

SplicedImage splice_streaming(const SpliceInput& input) {
    const std::optional<Sha256Midstate> known_prefix =
        input.known && input.known->prefix && input.known->prefix->bytes <= input.image.size()
            ? input.known->prefix
            : std::nullopt;
    HashingSink sink(input.out, known_prefix);
    ImageSplicer splicer(input.records, sink);
    TemplateReader reader(input.image, input.known == nullptr);
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
        if (!splicer.feed(piece)) break;
        input.progress.advance(static_cast<long>(piece.size()));
    }
    SplicedImage made{splicer.finish(), "", "", std::nullopt, std::nullopt};
    if (!made.splice.failed && changed_while_read(input.image)) made.splice = changed_template();
    if (made.splice.failed) return made;
    sink.finish_writing();
    // A known beginning that did not hold leaves only the whole file to hash.
    std::optional<std::string> whole_file;
    if (!sink.digest_trusted()) {
        whole_file = sha256_of_file(input.out.temporary());
        if (!whole_file) throw Error("Cannot read " + input.out.temporary().string());
    }
    input.out.commit();  // the rename goes on while the digest is taken
    made.image_sha256 = whole_file ? *whole_file : sink.hex();
    made.template_sha256 = reader.hex();
    made.prefix = sink.prefix();
    made.layout = made.splice.layout;
    return made;
}

}  // namespace fenwarp
