// The workbook reader on arbitrary files, as the import runs it, for the three
// formats: the format told from the content, the .xlsx and .ods readers, and
// the .xls reader as production runs it, FreeXL in a child process with the
// code around it (the child's report read back, the formula cells the file
// holds). It must end and never fault, and what it reads lies within each
// sheet. FreeXL itself faults on some damaged files (a pointer handed to
// iconv before its buffer, reads past its own tables): the child contains
// that in the import, and here too, so that the fuzzer looks for faults of
// ours instead of meeting FreeXL's on every run. The child's report is
// fuzzed on its own (xls_answer).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/workbook_reader.h"
#include "scratch_file.h"

namespace {

fenwarp::WorkbookData read(const fenwarp::WorkbookFile& file) {
    return fenwarp::workbook_reader(fenwarp::workbook_format(file))->read(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fenwarp::WorkbookFile file{fenwarp::fuzz::scratch_file("book.xls", data, size),
                                     std::string(reinterpret_cast<const char*>(data), size)};
    try {
        const fenwarp::WorkbookData workbook = read(file);
        for (const fenwarp::SheetData& sheet : workbook.sheets) {
            for (const auto* cells : {&sheet.cells, &sheet.refused}) {
                for (const auto& [at, text] : *cells) {
                    // every cell lies within the sheet's size
                    if (at.first >= sheet.size.rows || at.second >= sheet.size.columns) {
                        __builtin_trap();
                    }
                }
            }
        }
    } catch (const fenwarp::WorkbookError&) {
    }
    return 0;
}
