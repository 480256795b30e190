#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/firmware/bank_ranges.h"
#include "core/firmware/image_patch.h"
#include "core/firmware/image_splicer.h"
#include "core/firmware/progress.h"
#include "core/firmware/template_layout.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/sha256.h"

namespace fenwarp {

class Sha256Worker;

// The records of each bank to patch, empty for a bank left as it is.
using BankRecords = std::array<std::string, BankRanges::count>;

// What an image is made from.
struct SpliceInput {
    InputFile& image;
    const BankRecords& records;
    // The template's digests taken earlier, when the file still has the
    // stamp they were taken under; null otherwise.
    const KnownDigest* known;
    OutputFile& out;
    ProgressMeter& progress;
};

// An image made and in place, or why not (splice.failed): the temporary file
// is then discarded with the OutputFile, an older image left as it was.
struct SplicedImage {
    SpliceOutcome splice;
    std::string image_sha256;
    std::string template_sha256;  // when the template was hashed
    // For later images of the same template (see KnownDigest).
    std::optional<Sha256Midstate> prefix;
    std::optional<TemplateLayout> layout;
};

// The whole template read, spliced and written piece by piece; the template
// hashed too unless its digest is known. Learns the template's layout.
SplicedImage splice_streaming(const SpliceInput& input);

// The known layout holds for a file of this size.
bool splices_known(const KnownDigest& known, std::uintmax_t template_size);

// Of an unchanged template whose layout is known: only the bank area is read
// and spliced, the bytes before and after it are copied file to file, and
// only what follows the known beginning is hashed, on a thread of its own.
// Nothing, with nothing written, when the template does not hold the area
// the layout says, or the splice of the area fails: the whole pass is then
// the one to decide.
std::optional<SplicedImage> splice_known(const SpliceInput& input);

// The image's digest: the one the worker took alongside the writing, unless
// the template was written while the worker still read its last bytes (they
// may then be of neither version) or the worker could not read them; then
// that of the image file as written.
std::string image_digest(Sha256Worker& taken, const InputFile& image, const InputFile& written);

// A template written while it was read gives an image of mixed bytes and a
// digest of neither version: such a splice fails.
inline bool changed_while_read(const InputFile& image) {
    return image.stamp() && image.stamp_now() && image.stamp_now()->key != image.stamp()->key;
}

inline SpliceOutcome changed_template() {
    SpliceOutcome changed;
    changed.failed = true;
    changed.reason = "the template was changed while it was read";
    return changed;
}

}  // namespace fenwarp
