/*
 * Writes, parses and checks the sha256sum-style record that ties a bin folder's five bank files
 * and listing to one compile. bank_set_of digests freshly built images and the documents read, and
 * text and parse turn the record into lines and back. read_bank_set reads the record first, then
 * checks each bank file's size and digest and copies it into the images, and checks the listing
 * last. Any mismatch throws through not_a_set with the shared advice.
 */
#include "core/banks/bank_set.h"

#include <algorithm>
#include <system_error>

#include "core/banks/bank_files.h"
#include "core/banks/bank_listing.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/input_file.h"
#include "core/sha256.h"

namespace fenwarp {
namespace {

constexpr const char* listing_name = "bankg.c";
// Far above the record's few hundred bytes and the listing's 235593.
constexpr std::uintmax_t largest_read = 1 << 20;

std::string_view bank_bytes(const BankImages::Bank& bank) {
    return {reinterpret_cast<const char*>(bank.data()), bank.size()};
}

// Only lowercase hexadecimal is accepted, the form FileDigest holds; a single uppercase digit
// makes the whole record fail to parse.
bool is_hex_digest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

[[noreturn]] void not_a_set(const std::filesystem::path& bin_folder, const std::string& what) {
    throw Error("The bank files in " + bin_folder.string() +
                " are not the output of one compile: " + what + "; " + bank_set_advice);
}

// The file's bytes, or nothing when it is missing, not a regular file or
// larger than anything a compile writes.
std::optional<std::string> read_small(const std::filesystem::path& path) {
    InputFile file(path);
    // Larger files are refused by their size before any byte is read, so a stray large file in the
    // folder is never loaded.
    if (!file.is_open() || file.size() > largest_read) return std::nullopt;
    return file.read_all(InputLimit{largest_read, "a file of a bank set"});
}

std::string expected_digest(const BankSet& set, const std::string& name) {
    for (const FileDigest& file : set.outputs) {
        if (file.name == name) return file.sha256;
    }
    return {};
}

}  // namespace

std::string BankSet::text() const {
    std::string out;
    // The order here only serves reading: parse sorts lines back into the two groups by the "../"
    // prefix, not by position.
    for (const FileDigests* group : {&outputs, &documents}) {
        for (const FileDigest& file : *group) {
            // sha256sum has no line for a missing file; the record keeps one
            // all the same, so that it says the compile found none.
            out += (file.sha256.empty() ? std::string(64, '-') : file.sha256) + "  " + file.name +
                   "\n";
        }
    }
    return out;
}

std::optional<BankSet> BankSet::parse(std::string_view text) {
    BankSet set;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its newline makes the whole record invalid, so a record cut short is
        // never taken.
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // A line needs 64 digest characters, two blanks and at least one name character: 67 in
        // all.
        if (line.size() < 67 || line.substr(64, 2) != "  ") return std::nullopt;
        std::string digest(line.substr(0, 64));
        // Sixty-four dashes are text's mark for a missing file and turn back into an empty digest.
        if (digest == std::string(64, '-')) {
            digest.clear();
        } else if (!is_hex_digest(digest)) {
            return std::nullopt;
        }
        const std::string name(line.substr(66));
        FileDigests& group = name.starts_with("../") ? set.documents : set.outputs;
        group.push_back({name, digest});
    }
    return set;
}

BankSet bank_set_of(const BankImages& images, const FileDigests& documents) {
    BankSet set;
    for (int n = 1; n <= static_cast<int>(BankImages::bank_count); ++n) {
        set.outputs.push_back({bank_file_name(n), sha256_hex(bank_bytes(images.bank(n)))});
    }
    set.outputs.push_back({listing_name, sha256_hex(bank_listing(images))});
    for (const FileDigest& document : documents) {
        set.documents.push_back({"../" + document.name, document.sha256});
    }
    return set;
}

void remove_bank_set(const std::filesystem::path& bin_folder) {
    const std::filesystem::path path = bin_folder / bank_set_name;
    std::error_code ec;
    // The error_code overload does not throw, and removing a file that is not there sets no error,
    // so only a record that stays is refused.
    std::filesystem::remove(path, ec);
    if (ec) throw Error("Cannot remove " + path.string() + ": " + ec.message());
}

void write_bank_set(const std::filesystem::path& bin_folder, const BankSet& set) {
    write_file_atomically(bin_folder / bank_set_name, set.text());
}

VerifiedBanks read_bank_set(const std::filesystem::path& bin_folder) {
    std::optional<std::string> record = read_small(bin_folder / bank_set_name);
    if (!record) not_a_set(bin_folder, std::string("there is no ") + bank_set_name);
    std::optional<BankSet> set = BankSet::parse(*record);
    if (!set) not_a_set(bin_folder, std::string(bank_set_name) + " is damaged");
    VerifiedBanks verified{{}, std::move(*set)};
    for (int n = 1; n <= static_cast<int>(BankImages::bank_count); ++n) {
        const std::string name = bank_file_name(n);
        std::optional<std::string> bytes = read_small(bin_folder / name);
        // A wrong size is refused before the copy, which then writes exactly bank_size bytes into
        // the image.
        if (!bytes || bytes->size() != BankImages::bank_size ||
            sha256_hex(*bytes) != expected_digest(verified.set, name)) {
            not_a_set(bin_folder, name + " differs from " + bank_set_name);
        }
        std::copy(bytes->begin(), bytes->end(), verified.images.bank(n).begin());
    }
    // The listing is made from banks 1 and 2; it belongs to the set when it
    // holds what those banks give.
    std::optional<std::string> listing = read_small(bin_folder / listing_name);
    // Checked twice: the file against the record, and the listing rebuilt from the verified banks
    // against the record as well, so a record whose listing digest does not go with its bank
    // digests is refused.
    const std::string expected = expected_digest(verified.set, listing_name);
    if (!listing || sha256_hex(*listing) != expected ||
        sha256_hex(bank_listing(verified.images)) != expected) {
        not_a_set(bin_folder, std::string(listing_name) + " differs from " + bank_set_name);
    }
    return verified;
}

}  // namespace fenwarp
