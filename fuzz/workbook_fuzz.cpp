// The workbook reader on arbitrary files, as the import runs it, for the three
// formats: the format told from the content, the .xlsx and .ods readers, and
// for .xls FreeXL with the code around it (the formula cells the file holds,
// the report the reader's child process sends). It must end and never fault;
// what it reads lies within each sheet, and the child's report of it reads
// back the same.
//
// FreeXL runs here in the fuzzer's process, where its coverage counts, not in
// the child process the import gives it. FreeXL 1.0.6 hands iconv a pointer
// before a buffer of its own on some files (the seed
// freexl_iconv_underflow.xls); in the import the child contains that, and
// here it is kept out by the suppression below, so that the fuzzer looks for
// new faults instead of meeting that one on every run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/workbook_reader.h"
#include "core/documents/workbook/xls_reader.h"
#include "scratch_file.h"

// By the function that makes the call where FreeXL is linked in, by the
// library where it is loaded.
extern "C" const char* __asan_default_suppressions() {
    return "interceptor_via_fun:convert_to_utf8\ninterceptor_via_lib:libfreexl.so\n";
}

// FreeXL also loses memory on some damaged files, which the child's end gives
// back in the import; not here, where the fuzzer would stop at it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:freexl.o\nleak:libfreexl.so\n";
}

namespace {

bool same(const fenwarp::WorkbookData& a, const fenwarp::WorkbookData& b) {
    if (a.sheets.size() != b.sheets.size()) return false;
    for (std::size_t i = 0; i < a.sheets.size(); ++i) {
        const fenwarp::SheetData& x = a.sheets[i];
        const fenwarp::SheetData& y = b.sheets[i];
        if (x.name != y.name || x.size.rows != y.size.rows || x.size.columns != y.size.columns ||
            x.cells != y.cells || x.refused != y.refused) {
            return false;
        }
    }
    return true;
}

fenwarp::WorkbookData read(const fenwarp::WorkbookFile& file) {
    const fenwarp::WorkbookFormat format = fenwarp::workbook_format(file);
    if (format != fenwarp::WorkbookFormat::Xls) return fenwarp::workbook_reader(format)->read(file);
    fenwarp::WorkbookData data = fenwarp::read_xls_here(file.path);
    // What the child would send is what the import reads.
    if (!same(fenwarp::read_xls_answer(fenwarp::xls_reader_answer(data)), data)) __builtin_trap();
    fenwarp::refuse_formula_cells(data, file.bytes);
    return data;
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
