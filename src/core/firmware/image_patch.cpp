#include "core/firmware/image_patch.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/firmware/bank_records.h"
#include "core/firmware/image_splicer.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/sha256.h"
#include "core/shell/project_context.h"

namespace fenwarp {
namespace {

// The records of each bank to patch, empty for a bank left as it is.
using BankRecords = std::array<std::string, BankRanges::count>;

constexpr std::size_t piece_size = 1 << 16;

std::string abort_text(const std::string& what) {
    return what + ",Abort Procedure";
}

bool any_bank(const ImagePatch& patch) {
    for (bool chosen : patch.banks) {
        if (chosen) return true;
    }
    return false;
}

// A chosen bank's file is there, a regular file of a bank's size; or false
// after a message naming it.
bool bank_file_usable(const ImagePatch& patch, int k, Messages& messages) {
    const std::string name = bank_file_name(k);
    InputFile file(join_path(patch.bank_dir, name));
    switch (file.status()) {
        case InputFile::Status::Missing:
            messages.show(abort_text("File " + name + " Not Found"));
            return false;
        case InputFile::Status::NotRegular:
            messages.show(abort_text("File " + name + " is not a regular file"));
            return false;
        case InputFile::Status::Unreadable:
            throw Error("Cannot read " + join_path(patch.bank_dir, name).string());
        case InputFile::Status::Open:
            break;
    }
    if (file.size() == BankRanges::size) return true;
    messages.show(
        abort_text("File " + name + " is not " + std::to_string(BankRanges::size) + " bytes long"));
    return false;
}

// The banks to patch: those given, or the bank folder's set; nothing after a
// message saying why.
std::optional<VerifiedBanks> banks_of(const ImagePatch& patch, Messages& messages) {
    if (patch.compiled) return patch.compiled;
    if (!is_folder(patch.bank_dir)) {
        messages.show(abort_text("Directory Bin Not Found"));
        return std::nullopt;
    }
    for (int k = 1; k <= BankRanges::count; ++k) {
        if (patch.banks[static_cast<std::size_t>(k - 1)] && !bank_file_usable(patch, k, messages)) {
            return std::nullopt;
        }
    }
    try {
        return read_bank_set(patch.bank_dir);
    } catch (const Error& e) {
        messages.show(e.what());
        return std::nullopt;
    }
}

BankRecords records_of(const ImagePatch& patch, const BankImages& images) {
    BankRecords records;
    for (int k = 1; k <= BankRanges::count; ++k) {
        if (!patch.banks[static_cast<std::size_t>(k - 1)]) continue;
        std::span<const std::uint8_t, BankRanges::size> bank(images.bank(k));
        records[static_cast<std::size_t>(k - 1)] = bank_records(bank, BankRanges::first(k));
    }
    return records;
}

// The checks before anything is written, each with its own message.
bool template_usable(const ImagePatch& patch, const InputFile& image, Messages& messages) {
    switch (image.status()) {
        case InputFile::Status::Missing:
            messages.show(abort_text("File *.Sx Not Found"));
            return false;
        case InputFile::Status::NotRegular:
            messages.show(abort_text("File " + patch.template_file.filename().string() +
                                     " is not a regular file"));
            return false;
        case InputFile::Status::Unreadable:
            throw Error("Cannot read " + patch.template_file.string() + ": " + image.problem());
        case InputFile::Status::Open:
            break;
    }
    image.check_size(input_limits::firmware_image);
    if (patch.output_name.empty()) {
        messages.show(abort_text("File New *.Sx Not Found"));
        return false;
    }
    return true;
}

// Where the splice goes: the image's temporary file and its digest.
class HashedOutput : public ImageSink {
  public:
    explicit HashedOutput(OutputFile& out) : out_(out) {}
    void write(std::string_view bytes) override {
        out_.write(bytes);
        sha_.update(bytes);
    }
    std::string hex() { return sha_.hex(); }

  private:
    OutputFile& out_;
    Sha256 sha_;
};

std::string failure_text(const SpliceOutcome& splice) {
    if (splice.line == 0)
        return image_not_created_message + std::string(" (") + splice.reason + ")";
    return image_not_created_message + std::string(" (line ") + std::to_string(splice.line) + ": " +
           splice.reason + ")";
}

// A template written while it was read gives an image of mixed bytes and a
// digest of neither version.
bool changed_while_read(const InputFile& image) {
    return image.stamp() && image.stamp_now() && image.stamp_now()->key != image.stamp()->key;
}

}  // namespace

PatchOutcome patch_image(const ImagePatch& patch, Messages& messages, ProgressMeter& progress) {
    progress.reset();
    PatchOutcome outcome;
    InputFile image(patch.template_file);
    if (!template_usable(patch, image, messages)) return outcome;
    std::optional<VerifiedBanks> banks;
    if (any_bank(patch)) {
        banks = banks_of(patch, messages);
        if (!banks) return outcome;
    }
    const BankRecords records = banks ? records_of(patch, banks->images) : BankRecords{};

    OutputFile out(patch.output_dir / patch.output_name);
    HashedOutput sink(out);
    ImageSplicer splicer(records, sink);
    Sha256 template_sha;
    std::vector<char> piece(piece_size);
    progress.start(static_cast<long>(image.size()));
    for (;;) {
        const std::size_t got = image.read(piece.data(), piece.size());
        if (got == 0) break;
        const std::string_view bytes(piece.data(), got);
        template_sha.update(bytes);
        if (!splicer.feed(bytes)) break;
        progress.advance(static_cast<long>(got));
    }
    SpliceOutcome splice = splicer.finish();
    progress.finish();
    if (!splice.failed && changed_while_read(image)) {
        splice.failed = true;
        splice.reason = "the template was changed while it was read";
    }
    if (splice.failed) {
        messages.show(failure_text(splice));
        return outcome;  // the temporary file goes; an older image stays as it was
    }
    out.commit();
    outcome.produced = true;
    outcome.no_record = splice.no_record;
    outcome.patched = splice.written;
    outcome.template_sha256 = template_sha.hex();
    outcome.image_sha256 = sink.hex();
    if (banks) outcome.set = banks->set;
    return outcome;
}

}  // namespace fenwarp
