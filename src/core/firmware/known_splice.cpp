#include "core/firmware/image_splice.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/sha256_worker.h"

namespace fenwarp {
namespace {

// The spliced bank area, kept whole for the file (it is small beside the
// template) and hashed as it comes.
class AreaSink : public ImageSink {
  public:
    AreaSink(std::size_t expected, Sha256Worker& sha) : feed_(sha) { bytes_.reserve(expected); }
    void write(std::string_view bytes) override {
        bytes_.append(bytes);
        feed_.add(bytes);
    }
    // The whole area, handed to the digest.
    const std::string& finish() {
        feed_.flush();
        return bytes_;
    }

  private:
    std::string bytes_;
    Sha256Feed feed_;
};

constexpr std::uintmax_t copy_piece = 1 << 20;  // progress moves after each
constexpr std::size_t read_piece = 1 << 16;

// What the area becomes: its bytes, less what the banks replace, plus their
// records.
std::size_t spliced_size(const SpliceInput& input, const TemplateLayout& layout) {
    std::size_t size = static_cast<std::size_t>(layout.area_end - layout.area_begin);
    for (const std::string& records : input.records) size += records.size();
    return size;
}

// The area is read in pieces into one buffer, as the splicer takes them.
// False when the template does not hold the area the layout says: shorter,
// or the area not beginning and ending at a line's edge. A splice that
// fails on the way shows in the splicer's outcome.
bool splice_area(const SpliceInput& input, ImageSplicer& splicer, const TemplateLayout& layout) {
    std::vector<char> buffer(read_piece);
    if (layout.area_begin > 0 &&
        (input.image.read_at(layout.area_begin - 1, buffer.data(), 1) != 1 || buffer[0] != '\n'))
        return false;
    for (std::uintmax_t at = layout.area_begin; at < layout.area_end;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uintmax_t>(read_piece, layout.area_end - at));
        const std::size_t got = input.image.read_at(at, buffer.data(), want);
        if (got != want) return false;
        at += got;
        if (at == layout.area_end && buffer[got - 1] != '\n') return false;
        if (!splicer.feed(std::string_view(buffer.data(), got))) return true;
        input.progress.advance(static_cast<long>(got));
    }
    return true;
}

// The area fed was the layout's: it began and ended with a line that touches
// a bank's range, and nothing in it failed (a failure is left to the whole
// pass, which tells it for certain).
bool area_held(const SpliceOutcome& splice, const TemplateLayout& layout) {
    return !splice.failed && splice.layout && splice.layout->area_begin == 0 &&
           splice.layout->area_end == layout.area_end - layout.area_begin;
}

// Copies template bytes as they stand; false when the template ends before.
bool copy_template(const SpliceInput& input, std::uintmax_t from, std::uintmax_t length) {
    for (std::uintmax_t done = 0; done < length;) {
        const std::uintmax_t want = std::min(copy_piece, length - done);
        if (input.out.copy_from(input.image, from + done, want) != want) return false;
        input.progress.advance(static_cast<long>(want));
        done += want;
    }
    return true;
}

}  // namespace

std::string image_digest(Sha256Worker& taken, const InputFile& image, const InputFile& written) {
    std::optional<std::string> digest;
    try {
        digest = taken.hex();
    } catch (const Error&) {
    }
    if (digest && !changed_while_read(image)) return *digest;
    if (!written.is_open()) throw Error("Cannot read the image just written");
    return sha256_of(written);
}

bool splices_known(const KnownDigest& known, std::uintmax_t template_size) {
    return known.layout && known.prefix && known.prefix->bytes <= known.layout->area_begin &&
           known.layout->area_begin < known.layout->area_end &&
           known.layout->area_end <= template_size;
}

std::optional<SplicedImage> splice_known(const SpliceInput& input) {
    const TemplateLayout& layout = *input.known->layout;
    const std::uintmax_t size = input.image.size();
    SplicedImage made{{}, "", "", input.known->prefix, layout};
    // The image's digest, on the worker's thread: the template's known
    // beginning, the few bytes from there to the area, the area as spliced,
    // then the rest of the template as it stands.
    Sha256Worker sha(input.known->prefix);
    sha.hash_file(input.image, input.known->prefix->bytes, layout.area_begin);
    AreaSink spliced(spliced_size(input, layout), sha);
    ImageSplicer splicer(input.records, spliced, layout);
    if (!splice_area(input, splicer, layout)) return std::nullopt;
    made.splice = splicer.finish();
    if (!area_held(made.splice, layout)) return std::nullopt;
    made.splice.layout = layout;
    const std::string& area = spliced.finish();
    sha.hash_file(input.image, layout.area_end, size);
    bool whole = copy_template(input, 0, layout.area_begin);
    if (whole) input.out.write(area);
    whole = whole && copy_template(input, layout.area_end, size - layout.area_end);
    if (!whole || changed_while_read(input.image)) {
        made.splice = changed_template();
        return made;
    }
    // The image as written, for its digest should the one taken alongside
    // not hold; the descriptor follows the file through the rename.
    const InputFile written(input.out.temporary());
    input.out.commit();  // the rename goes on while the digest is taken
    made.image_sha256 = image_digest(sha, input.image, written);
    return made;
}

}  // namespace fenwarp
