#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/firmware/image_splicer.h"
#include "core/output_file.h"
#include "core/sha256_worker.h"

namespace fenwarp {

// Where the splice goes: the image's temporary file, and its digest taken on
// a thread of its own while the splice goes on. The image begins with the
// template's bytes up to the first line of a bank's range; the template's
// digest state at the end of that beginning is taken here for later images,
// or, given one taken earlier from the same template, the beginning is not
// hashed again.
class HashingSink : public ImageSink {
  public:
    // `known_prefix`: the state of the template after its first bytes, taken
    // from the same unchanged file; nothing to hash the image from its start.
    HashingSink(OutputFile& out, const std::optional<Sha256Midstate>& known_prefix);

    void write(std::string_view bytes) override;
    void prefix_ends() override;
    // Every byte is in the file and handed to the digest; the digest may
    // still be going on.
    void finish_writing();
    // The image's digest; waits for it. Not to be trusted when the known
    // beginning did not hold (see `digest_trusted`).
    std::string hex();
    // False when the splice changed a line within the known beginning, which
    // so was not this template's: the image must then be hashed whole.
    bool digest_trusted() const;
    // After `hex`: the state of the template's beginning to keep for later
    // images: the one given when it held, else the one taken here, if any.
    std::optional<Sha256Midstate> prefix() const;

  private:
    OutputFile& out_;
    std::optional<Sha256Midstate> known_;
    Sha256Worker sha_;
    Sha256Feed feed_;
    std::uint64_t written_ = 0;  // bytes written to the file
    // The known state does not describe this image: the splice changed a
    // line within the bytes it covers.
    bool known_broken_ = false;
};

}  // namespace fenwarp
