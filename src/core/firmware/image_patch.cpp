#include "core/firmware/image_patch.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/firmware/bank_records.h"
#include "core/firmware/image_splice.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/shell/project_context.h"

namespace fenwarp {
namespace {

std::string abort_text(const std::string& what) {
    return what + ",Abort Procedure";
}

bool any_bank(const ImagePatch& patch) {
    for (bool chosen : patch.banks) {
        if (chosen) return true;
    }
    return false;
}

// The records of bank k, or nothing after a message naming its file.
std::optional<std::string> read_bank(const ImagePatch& patch, int k, Messages& messages) {
    const std::string name = bank_file_name(k);
    InputFile file(join_path(patch.bank_dir, name));
    switch (file.status()) {
        case InputFile::Status::Missing:
            messages.show(abort_text("File " + name + " Not Found"));
            return std::nullopt;
        case InputFile::Status::NotRegular:
            messages.show(abort_text("File " + name + " is not a regular file"));
            return std::nullopt;
        case InputFile::Status::Unreadable:
            throw Error("Cannot read " + join_path(patch.bank_dir, name).string());
        case InputFile::Status::Open:
            break;
    }
    // A bank file cut short (a full disk, a compile killed) would send zero
    // bytes, parameter block and directory included, to the device. The size
    // is asked first, so that no file is read whole that cannot be a bank.
    const InputLimit bank_file{BankRanges::size, "a bank file"};
    const std::string bytes = file.size() == BankRanges::size ? file.read_all(bank_file) : "";
    if (bytes.size() != BankRanges::size) {
        messages.show(abort_text("File " + name + " is not " + std::to_string(BankRanges::size) +
                                 " bytes long"));
        return std::nullopt;
    }
    std::span<const std::uint8_t, BankRanges::size> bank(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), BankRanges::size);
    return bank_records(bank, BankRanges::first(k));
}

// The checks before anything is written, each with its own message.
std::optional<BankRecords> gather_inputs(const ImagePatch& patch, InputFile& image,
                                         Messages& messages) {
    if (image.status() == InputFile::Status::Missing) {
        messages.show(abort_text("File *.Sx Not Found"));
        return std::nullopt;
    }
    if (image.status() == InputFile::Status::NotRegular) {
        messages.show(abort_text("File " + patch.template_file.filename().string() +
                                 " is not a regular file"));
        return std::nullopt;
    }
    if (image.status() == InputFile::Status::Unreadable) {
        throw Error("Cannot read " + patch.template_file.string() + ": " + image.problem());
    }
    image.check_size(input_limits::firmware_image);
    if (patch.output_name.empty()) {
        messages.show(abort_text("File New *.Sx Not Found"));
        return std::nullopt;
    }
    if (any_bank(patch) && !is_folder(patch.bank_dir)) {
        messages.show(abort_text("Directory Bin Not Found"));
        return std::nullopt;
    }
    BankRecords records;
    for (int k = 1; k <= BankRanges::count; ++k) {
        if (!patch.banks[static_cast<std::size_t>(k - 1)]) continue;
        std::optional<std::string> bank = read_bank(patch, k, messages);
        if (!bank) return std::nullopt;
        records[static_cast<std::size_t>(k - 1)] = std::move(*bank);
    }
    return records;
}

// The stamp of the opened template, when it changed long enough ago to be
// trusted as the key of its digest.
std::string settled_stamp(const InputFile& image, std::chrono::seconds settle) {
    if (!image.stamp()) return "";
    if (std::chrono::system_clock::now() - image.stamp()->changed < settle) return "";
    return image.stamp()->key;
}

// What is taken over from the update before, under the same stamp: the
// template's digest; and the state of its beginning and its layout only where
// the file system makes the stamp prove the bytes unchanged, since these
// decide the image's bytes and digest.
std::optional<KnownDigest> known_digest(const ImagePatch& patch, const InputFile& image,
                                        const std::string& stamp) {
    if (stamp.empty() || !patch.known_template || patch.known_template->stamp != stamp ||
        patch.known_template->sha256.empty())
        return std::nullopt;
    KnownDigest known = *patch.known_template;
    if (!image.stamp_proves_content()) {
        known.prefix.reset();
        known.layout.reset();
    }
    return known;
}

std::string failure_text(const SpliceOutcome& splice) {
    if (splice.line == 0)
        return image_not_created_message + std::string(" (") + splice.reason + ")";
    return image_not_created_message + std::string(" (line ") + std::to_string(splice.line) + ": " +
           splice.reason + ")";
}

}  // namespace

PatchOutcome patch_image(const ImagePatch& patch, Messages& messages, ProgressMeter& progress) {
    progress.reset();
    PatchOutcome outcome;
    InputFile image(patch.template_file);
    std::optional<BankRecords> records = gather_inputs(patch, image, messages);
    if (!records) return outcome;

    OutputFile out(patch.output_dir / patch.output_name);
    out.reserve(image.size());  // the image is about the template's size
    const std::string stamp = settled_stamp(image, patch.settle);
    const std::optional<KnownDigest> taken_over = known_digest(patch, image, stamp);
    const KnownDigest* known = taken_over ? &*taken_over : nullptr;
    progress.start(static_cast<long>(image.size()));
    const SpliceInput input{image, *records, known, out, progress};
    std::optional<SplicedImage> quick;
    if (known && splices_known(*known, image.size())) {
        quick = splice_known(input);
        if (!quick) progress.start(static_cast<long>(image.size()));  // the whole pass after all
    }
    const SplicedImage made = quick ? *quick : splice_streaming(input);
    progress.finish();
    if (made.splice.failed) {
        messages.show(failure_text(made.splice));
        return outcome;  // the temporary file goes; an older image stays as it was
    }
    outcome.produced = true;
    outcome.no_record = made.splice.no_record;
    outcome.patched = made.splice.written;
    outcome.template_sha256 = known ? known->sha256 : made.template_sha256;
    outcome.template_stamp = stamp;
    outcome.image_sha256 = made.image_sha256;
    outcome.template_prefix = made.prefix;
    outcome.template_layout = made.layout;
    outcome.area_only = quick.has_value();
    return outcome;
}

}  // namespace fenwarp
