/*
 * Builds a patched firmware image by streaming the template once through an ImageSplicer into a
 * temporary OutputFile, hashing template and image as the bytes pass. make_image checks the
 * template and the output name first, then the bank files when any bank is chosen, and turns the
 * chosen banks into records. It splices, and commits only when the splice succeeded and the
 * template's stamp did not change. Every failure throws a Failure through stop, which patch_image
 * turns into an outcome with one error. Banks whose range the template lacks stay as an error
 * inside a done outcome.
 */
#include "core/firmware/image_patch.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/firmware/bank_records.h"
#include "core/firmware/firmware_problems.h"
#include "core/firmware/image_splicer.h"
#include "core/input_file.h"
#include "core/output_file.h"
#include "core/sha256.h"
#include "core/shell/project_context.h"

namespace fenwarp {
namespace {

namespace step = firmware_step;

// The records of each bank to patch, empty for a bank left as it is.
using BankRecords = std::array<std::string, BankRanges::count>;

// Template bytes are read 64 KiB at a time. A line straddling two pieces is carried over by the
// splicer.
constexpr std::size_t piece_size = 1 << 16;

std::string abort_text(const std::string& what) {
    return what + ",Abort Procedure";
}

// Never returns. The switch cases below have no break and rely on this so that they do not fall
// into the next case.
[[noreturn]] void stop(const char* step, const std::filesystem::path& file, const std::string& why,
                       std::string headline, std::size_t line = 0) {
    throw Failure(firmware_problem(step, file, why, std::move(headline), line));
}

bool any_bank(const ImagePatch& patch) {
    for (bool chosen : patch.banks) {
        if (chosen) return true;
    }
    return false;
}

// A chosen bank's file is there, a regular file of a bank's size.
void check_bank_file(const ImagePatch& patch, int k) {
    const std::string name = bank_file_name(k);
    const std::filesystem::path path = join_path(patch.bank_dir, name);
    InputFile file(path);
    switch (file.status()) {
        case InputFile::Status::Missing:
            stop(step::read_banks, path, "no such file", abort_text("File " + name + " Not Found"));
        case InputFile::Status::NotRegular:
            stop(step::read_banks, path, "", abort_text("File " + name + " is not a regular file"));
        case InputFile::Status::Unreadable:
            stop(step::read_banks, path, file.problem(), "Cannot read " + path.string());
        case InputFile::Status::Open:
            break;
    }
    // Only the exact bank size passes. Any other size stops the patch, and the reason gives the
    // size found.
    if (file.size() == BankRanges::size) return;
    stop(
        step::read_banks, path, std::to_string(file.size()) + " bytes",
        abort_text("File " + name + " is not " + std::to_string(BankRanges::size) + " bytes long"));
}

// The banks to patch: those given, or the bank folder's set.
VerifiedBanks banks_of(const ImagePatch& patch) {
    // Banks just compiled are taken as given and skip every file check below.
    if (patch.compiled) return *patch.compiled;
    if (patch.bank_dir.empty()) {
        stop(step::read_banks, {}, "no bank folder was found or chosen",
             abort_text("Directory Bin Not Found"));
    }
    if (!is_folder(patch.bank_dir)) {
        stop(step::read_banks, patch.bank_dir, "no such folder",
             abort_text("Directory Bin Not Found"));
    }
    // Only the chosen banks are checked file by file before the folder is read as a set.
    for (int k = 1; k <= BankRanges::count; ++k) {
        if (patch.banks[static_cast<std::size_t>(k - 1)]) check_bank_file(patch, k);
    }
    try {
        return read_bank_set(patch.bank_dir);
    } catch (const Failure& failure) {
        Problem problem = failure.problem();
        problem.reason = std::string(step::read_banks) + ": " + problem.reason;
        throw Failure(std::move(problem));
    } catch (const Error& e) {
        stop(step::read_banks, patch.bank_dir, "", e.what());
    }
}

BankRecords records_of(const ImagePatch& patch, const BankImages& images) {
    BankRecords records;
    for (int k = 1; k <= BankRanges::count; ++k) {
        // Unchosen banks keep an empty string, which the splicer leaves alone. If every entry is
        // empty, the template is copied unchanged.
        if (!patch.banks[static_cast<std::size_t>(k - 1)]) continue;
        std::span<const std::uint8_t, BankRanges::size> bank(images.bank(k));
        records[static_cast<std::size_t>(k - 1)] = bank_records(bank, BankRanges::first(k));
    }
    return records;
}

// The checks before anything is written, each with its own headline.
void check_template(const ImagePatch& patch, const InputFile& image) {
    const std::filesystem::path& file = patch.template_file;
    switch (image.status()) {
        case InputFile::Status::Missing:
            stop(step::read_template, file, "no such file", abort_text("File *.Sx Not Found"));
        case InputFile::Status::NotRegular:
            stop(step::read_template, file, "",
                 abort_text("File " + file.filename().string() + " is not a regular file"));
        case InputFile::Status::Unreadable:
            stop(step::read_template, file, "",
                 "Cannot read " + file.string() + ": " + image.problem());
        case InputFile::Status::Open:
            break;
    }
    try {
        image.check_size(input_limits::firmware_image);
    } catch (const Error& e) {
        stop(step::read_template, file, "", e.what());
    }
    // The output name is checked together with the template, so an unnamed image fails before any
    // bank is read.
    if (patch.output_name.empty()) {
        stop(step::write_image, patch.output_dir, "no name for the image",
             abort_text("File New *.Sx Not Found"));
    }
}

// Where the splice goes: the image's temporary file and its digest.
class HashedOutput : public ImageSink {
  public:
    // Hashes on the calling thread and counts the bytes, which become the reported image size.
    HashedOutput(OutputFile& out, const std::filesystem::path& target)
        : out_(out), target_(target) {}
    void write(std::string_view bytes) override {
        try {
            out_.write(bytes);
        } catch (const Error& e) {
            stop(step::write_image, target_, "", e.what());
        }
        sha_.update(bytes);
        size_ += bytes.size();
    }
    std::string hex() { return sha_.hex(); }
    std::uintmax_t size() const { return size_; }

  private:
    OutputFile& out_;
    // Refers to make_image's target, which outlives the sink.
    const std::filesystem::path& target_;
    Sha256 sha_;
    std::uintmax_t size_ = 0;
};

// A template written while it was read gives an image of mixed bytes and a
// digest of neither version.
bool changed_while_read(const InputFile& image) {
    // Compares the stamp taken at open with one taken now. If either cannot be had, the template
    // counts as unchanged.
    return image.stamp() && image.stamp_now() && image.stamp_now()->key != image.stamp()->key;
}

std::size_t template_read(InputFile& image, const std::filesystem::path& file,
                          std::vector<char>& piece) {
    try {
        return image.read(piece.data(), piece.size());
    } catch (const Error& e) {
        stop(step::read_template, file, "", e.what());
    }
}

// The error of a done patch that could not write every chosen bank.
Problem missing_banks_problem(const std::filesystem::path& template_file,
                              const std::vector<int>& missing) {
    // Example: missing {2, 4} gives the reason "the template holds no record of the ranges of Bank
    // 2 and Bank 4" and the headline "Bank 2 and Bank 4 are missing from the image".
    const bool one = missing.size() == 1;
    return firmware_problem(
        step::splice, template_file,
        std::string("the template holds no record of the range") + (one ? " of " : "s of ") +
            bank_names(missing),
        bank_names(missing) + (one ? " is" : " are") + " missing from the image");
}

PatchOutcome make_image(const ImagePatch& patch, ProgressMeter& progress) {
    PatchOutcome outcome;
    InputFile image(patch.template_file);
    check_template(patch, image);
    std::optional<VerifiedBanks> banks;
    // Banks are read only when at least one is chosen. With none, the records stay empty and the
    // template passes through as is.
    if (any_bank(patch)) banks = banks_of(patch);
    const BankRecords records = banks ? records_of(patch, banks->images) : BankRecords{};

    const std::filesystem::path target = patch.output_dir / patch.output_name;
    // The optional lets the constructor's Error be caught and turned into a step failure while the
    // file still lives beyond the try.
    std::optional<OutputFile> out;
    try {
        out.emplace(target);
    } catch (const Error& e) {
        stop(step::write_image, target, "", e.what());
    }
    HashedOutput sink(*out, target);
    ImageSplicer splicer(records, sink);
    Sha256 template_sha;
    std::vector<char> piece(piece_size);
    progress.start(static_cast<long>(image.size()));
    for (;;) {
        const std::size_t got = template_read(image, patch.template_file, piece);
        if (got == 0) break;
        const std::string_view bytes(piece.data(), got);
        // The template's digest covers every byte read, whatever the splicer replaces.
        template_sha.update(bytes);
        if (!splicer.feed(bytes)) break;
        progress.advance(static_cast<long>(got));
    }
    const SpliceOutcome splice = splicer.finish();
    progress.finish();
    // The temporary file goes with `out`; an older image stays as it was.
    if (splice.failed) {
        stop(step::splice, patch.template_file, splice.reason, image_not_created_message,
             static_cast<std::size_t>(splice.line));
    }
    // Checked after the whole read, so a write to the template during the pass discards the image
    // instead of committing mixed bytes.
    if (changed_while_read(image)) {
        stop(step::read_template, patch.template_file, "the template was changed while it was read",
             image_not_created_message);
    }
    try {
        // Only after this succeeds does the new image replace an older one.
        out->commit();
    } catch (const Error& e) {
        stop(step::write_image, target, "", e.what());
    }
    outcome.outcome.done = true;
    outcome.no_record = splice.no_record;
    outcome.patched = splice.written;
    outcome.template_sha256 = template_sha.hex();
    outcome.image_sha256 = sink.hex();
    outcome.image_size = sink.size();
    if (banks) outcome.set = banks->set;
    // A missing bank does not undo the commit. The image is done, and the error travels with it.
    const std::vector<int> missing = banks_missing(outcome);
    if (!missing.empty()) {
        outcome.outcome.errors.push_back(missing_banks_problem(patch.template_file, missing));
    }
    return outcome;
}

}  // namespace

std::string bank_names(const std::vector<int>& banks) {
    std::string names;
    for (std::size_t i = 0; i < banks.size(); ++i) {
        // The separator depends on position: " and " before the last name, a comma before any
        // other after the first. An empty list gives an empty string.
        if (i > 0) names += i + 1 == banks.size() ? " and " : ", ";
        names += "Bank " + std::to_string(banks[i]);
    }
    return names;
}

// Index i of no_record stands for bank i + 1.
std::vector<int> banks_missing(const PatchOutcome& outcome) {
    std::vector<int> missing;
    for (std::size_t i = 0; i < outcome.no_record.size(); ++i) {
        if (outcome.no_record[i]) missing.push_back(static_cast<int>(i) + 1);
    }
    return missing;
}

PatchOutcome patch_image(const ImagePatch& patch, ProgressMeter& progress) {
    // Only Failure is caught here. Every stop in make_image throws one, so each checked fault
    // returns as a not-done outcome with its single problem.
    progress.reset();
    try {
        return make_image(patch, progress);
    } catch (const Failure& failure) {
        PatchOutcome outcome;
        outcome.outcome.errors.push_back(failure.problem());
        return outcome;
    }
}

}  // namespace fenwarp
