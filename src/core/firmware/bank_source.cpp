/*
 * Reads the bank images either from a folder of per-bank files or from one firmware image, and
 * demands that every bank some table of the catalogue lives in is present in full.
 * read_bank_source picks the path by whether the argument is a directory. The folder path reads
 * banks 1 to bank_count one file each; the image path parses the whole file with read_image_banks
 * and then checks how many bytes of each required bank its records cover. Each failure throws
 * Error headed by the path concerned.
 */
#include "core/firmware/bank_source.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>

#include "core/banks/bank_files.h"
#include "core/documents/table/table_catalogue.h"
#include "core/error.h"
#include "core/firmware/image_banks.h"
#include "core/input_file.h"

namespace fenwarp {
namespace {

// A set, so a bank shared by several tables is counted once; these are the banks that must be
// read.
std::set<int> banks_with_tables() {
    std::set<int> banks;
    for (const TableDescription* table : table_catalogue()) banks.insert(table->packing.bank);
    return banks;
}

// Reads one byte more than a bank holds, so a longer file is told apart.
void read_bank_file(const std::filesystem::path& path, BankImages::Bank& bank, bool required) {
    InputFile file(path);
    if (file.status() == InputFile::Status::Missing) {
        if (required) throw Error(path.string() + ": not found");
        return;
    }
    if (!file.is_open()) throw Error(path.string() + ": not a readable regular file");
    // With bank_size + 1 bytes of room, a longer file fills the buffer and total ends at bank_size
    // + 1, which the check below reports as "more than" bank_size.
    std::string bytes(BankImages::bank_size + 1, '\0');
    std::size_t total = 0;
    while (total < bytes.size()) {
        const std::size_t got = file.read(bytes.data() + total, bytes.size() - total);
        // A read of 0 is taken as the end of the file; short reads just loop until the buffer is
        // full.
        if (got == 0) break;
        total += got;
    }
    if (total != BankImages::bank_size) {
        throw Error(path.string() + ": " + (total > BankImages::bank_size ? "more than" : "only") +
                    " " + std::to_string(std::min(total, BankImages::bank_size)) +
                    " bytes; a bank file holds exactly " + std::to_string(BankImages::bank_size));
    }
    std::copy_n(bytes.begin(), bank.size(), bank.begin());
}

BankImages read_folder(const std::filesystem::path& folder) {
    const std::set<int> required = banks_with_tables();
    BankImages images;
    // Banks are numbered from 1; a file absent from the folder is skipped unless a table lives in
    // its bank, leaving images.bank(k) as it was made.
    for (int k = 1; k <= static_cast<int>(BankImages::bank_count); ++k) {
        read_bank_file(folder / bank_file_name(k), images.bank(k), required.count(k) > 0);
    }
    return images;
}

BankImages read_image(const std::filesystem::path& file) {
    std::optional<std::string> text = read_regular_file(file, input_limits::firmware_image);
    if (!text) throw Error(file.string() + ": not a readable regular file");
    ImageBanks banks;
    try {
        banks = read_image_banks(*text);
    } catch (const Error& e) {
        throw Error(file.string() + ": " + e.what());
    }
    for (int k : banks_with_tables()) {
        // covered is indexed from 0, so bank k is at k - 1.
        const std::size_t covered = banks.covered[static_cast<std::size_t>(k - 1)];
        if (covered != BankImages::bank_size) {
            throw Error(file.string() + ": the image's records cover " + std::to_string(covered) +
                        " of the " + std::to_string(BankImages::bank_size) + " bytes of bank " +
                        std::to_string(k) + "; a patched image holds the whole bank");
        }
    }
    return banks.images;
}

}  // namespace

BankImages read_bank_source(const std::filesystem::path& folder_or_image) {
    std::error_code ec;
    // A path that is neither a directory nor present is reported here; anything else present goes
    // to read_image, which refuses what cannot be read as a regular file.
    if (std::filesystem::is_directory(folder_or_image, ec)) return read_folder(folder_or_image);
    if (!std::filesystem::exists(folder_or_image, ec)) {
        throw Error(folder_or_image.string() + ": no such bin folder or image");
    }
    return read_image(folder_or_image);
}

}  // namespace fenwarp
