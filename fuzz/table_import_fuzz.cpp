// The import of a workbook into each of the five tables. The fuzzed bytes are
// the sheets of an .ods workbook (its content.xml), put in a container here so
// that the fuzzer works on the cells, not on compressed bytes. Whatever the
// sheets hold, each import ends with a status and the table's records; a
// completed import took records, and what it took saves and loads, or is
// refused with an Error. Loading may settle a text (an empty EMCY mask reads
// as "0"); from then on, a save and a load give the records back the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_editor.h"
#include "core/documents/workbook/workbook_access.h"
#include "core/error.h"
#include "scratch_file.h"

namespace {

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zip container of stored (uncompressed) entries.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    std::string directory;
    for (const auto& [name, content] : entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(content);
        const auto size = static_cast<std::uint32_t>(content.size());
        put(out, 0x04034B50, 4);
        put(out, 20, 2);  // version needed
        put(out, 0, 2);   // flags
        put(out, 0, 2);   // stored
        put(out, 0, 4);   // time and date
        put(out, crc, 4);
        put(out, size, 4);
        put(out, size, 4);
        put(out, static_cast<std::uint32_t>(name.size()), 2);
        put(out, 0, 2);
        out += name + content;
        put(directory, 0x02014B50, 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 4);
        put(directory, crc, 4);
        put(directory, size, 4);
        put(directory, size, 4);
        put(directory, static_cast<std::uint32_t>(name.size()), 2);
        put(directory, 0, 2);  // extra
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += name;
    }
    const auto at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054B50, 4);
    put(out, 0, 4);  // disks
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(entries.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, at, 4);
    put(out, 0, 2);
    return out;
}

std::vector<fenwarp::TableRecord> sorted(std::vector<fenwarp::TableRecord> records) {
    std::sort(records.begin(), records.end());
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::string ods = stored_zip(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
    const std::filesystem::path workbook = fenwarp::fuzz::scratch_file(
        "book.ods", reinterpret_cast<const std::uint8_t*>(ods.data()), ods.size());
    fenwarp::WorkbookAccess access;
    for (const fenwarp::TableDescription* table : fenwarp::table_catalogue()) {
        std::unique_ptr<fenwarp::TableEditor> editor = table->make_editor();
        const fenwarp::ImportResult result = editor->import_workbook(workbook, access);
        if (result.status == fenwarp::ImportStatus::Completed && result.records_taken == 0) {
            std::abort();
        }
        if (result.status != fenwarp::ImportStatus::Completed && result.reason.empty()) {
            std::abort();
        }
        if (access.connection.is_open()) std::abort();  // the next import starts closed
        // The stored PDO map loads against the PDO and SDO documents beside it,
        // which earlier inputs left as they were: only its import is tried.
        if (result.status != fenwarp::ImportStatus::Completed ||
            table == &fenwarp::stored_pdo_table()) {
            continue;
        }
        const std::filesystem::path saved = fenwarp::fuzz::scratch_folder() / table->document;
        std::vector<fenwarp::TableRecord> records;
        try {
            records = sorted(editor->document_records());
            editor->save_document(saved);
        } catch (const fenwarp::Error&) {
            continue;  // a record that cannot be ordered, a character XML cannot hold
        }
        std::unique_ptr<fenwarp::TableEditor> loaded = table->make_editor();
        fenwarp::MessageRecorder messages;
        if (loaded->load(saved, messages).status != fenwarp::LoadStatus::Loaded) std::abort();
        if (sorted(loaded->document_records()).size() != records.size()) std::abort();
        records = sorted(loaded->document_records());
        loaded->save_document(saved);
        std::unique_ptr<fenwarp::TableEditor> reloaded = table->make_editor();
        if (reloaded->load(saved, messages).status != fenwarp::LoadStatus::Loaded) std::abort();
        if (sorted(reloaded->document_records()) != records) std::abort();
    }
    return 0;
}
