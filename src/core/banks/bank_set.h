#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/banks/bank_images.h"
#include "core/banks/file_digest.h"

namespace fenwarp {

// The five bank files and the listing of one compile, with the documents it
// read. The "bin" folder keeps it as "bankset.sha256" (the lines of
// sha256sum: digest, two blanks, name): written after the six files, and
// removed before the first of them is replaced. A folder whose record names
// the bytes every file holds therefore holds the whole output of one
// compile; a compile stopped part way leaves no record, and a file copied in
// from elsewhere no longer matches it.
struct BankSet {
    FileDigests outputs;    // bank1.bin to bank5.bin, then bankg.c
    FileDigests documents;  // as the compile read them, "../" before each name

    std::string text() const;
    // Nothing when the text is not such a record.
    static std::optional<BankSet> parse(std::string_view text);
};

inline constexpr const char* bank_set_name = "bankset.sha256";

// Said whenever the bank files cannot be taken as one compile's set.
inline constexpr const char* bank_set_advice = "run Update Device again";

// The record of the banks and listing just written from `images`.
BankSet bank_set_of(const BankImages& images, const FileDigests& documents);

// Removes the record from the bin folder; throws Error naming it when it
// stays (the files could then be replaced under a record that no longer
// names them).
void remove_bank_set(const std::filesystem::path& bin_folder);
void write_bank_set(const std::filesystem::path& bin_folder, const BankSet& set);

// The banks of a bin folder, taken only when the folder holds one compile's
// set whole: its record is there and every file holds the bytes it names.
// Throws Error saying which file is not of the set, and to run Update
// Device again. The bytes returned are the bytes checked.
struct VerifiedBanks {
    BankImages images;
    BankSet set;
};
VerifiedBanks read_bank_set(const std::filesystem::path& bin_folder);

}  // namespace fenwarp
