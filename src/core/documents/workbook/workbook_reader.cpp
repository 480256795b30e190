/*
 * Detects a workbook's format from its bytes and hands the file to the reader for that format.
 * read_workbook_file loads the file within the workbook input limit, workbook_format chooses Xls,
 * Xlsx or Ods, and workbook_reader builds the matching WorkbookReader, whose read turns the file
 * into WorkbookData.
 */
#include "core/documents/workbook/workbook_reader.h"

#include "core/documents/workbook/ods_reader.h"
#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/xls_reader.h"
#include "core/documents/workbook/xlsx_reader.h"
#include "core/documents/workbook/zip_archive.h"
#include "core/input_file.h"

namespace fenwarp {

namespace {

constexpr std::string_view ole2_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view ods_mimetype = "application/vnd.oasis.opendocument.spreadsheet";

}  // namespace

WorkbookFormat workbook_format(const WorkbookFile& file) {
    const std::string_view bytes = file.bytes;
    // The ole2_signature prefix is tested first, because such files are no zip container; anything
    // else must look like a zip.
    if (bytes.substr(0, ole2_signature.size()) == ole2_signature) return WorkbookFormat::Xls;
    if (!looks_like_zip(bytes)) {
        throw WorkbookError("Cannot open workbook " + file.path.string() +
                            ": it is no .xls, .xlsx or .ods workbook");
    }
    const ZipArchive zip(bytes, file.path.string());
    if (zip.has("xl/workbook.xml")) return WorkbookFormat::Xlsx;
    // A mimetype entry decides alone: with any other value the file is refused even if it holds
    // content.xml. Trailing line breaks are dropped before comparing.
    if (zip.has("mimetype")) {
        std::string mimetype = zip.read("mimetype");
        while (!mimetype.empty() && (mimetype.back() == '\n' || mimetype.back() == '\r')) {
            mimetype.pop_back();
        }
        if (mimetype == ods_mimetype) return WorkbookFormat::Ods;
    } else if (zip.has("content.xml")) {
        return WorkbookFormat::Ods;
    }
    throw WorkbookError("Workbook " + file.path.string() +
                        " is a zip container without a spreadsheet (.xlsx or .ods)");
}

std::unique_ptr<WorkbookReader> workbook_reader(WorkbookFormat format) {
    switch (format) {
        case WorkbookFormat::Xls:
            return std::make_unique<XlsReader>();
        case WorkbookFormat::Xlsx:
            return std::make_unique<XlsxReader>();
        case WorkbookFormat::Ods:
            return std::make_unique<OdsReader>();
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

WorkbookData read_workbook_file(const std::filesystem::path& path) {
    InputFile input(path);
    if (!input.is_open()) {
        throw WorkbookError("Cannot open workbook " + path.string() + ": " + input.problem());
    }
    std::string bytes;
    try {
        bytes = input.read_all(input_limits::workbook);
    } catch (const Error& e) {
        throw WorkbookError(e.what());  // the import reports it like any unreadable workbook
    }
    // The path travels with the bytes: the .xls reader opens the file again by its path.
    WorkbookFile file{path, std::move(bytes)};
    return workbook_reader(workbook_format(file))->read(file);
}

}  // namespace fenwarp
