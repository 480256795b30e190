// The report of the .xls reader's child process, as the import reads it from
// the pipe: FreeXL runs in the child because it can fault, so the report may
// be anything a faulty child writes. Whatever the bytes, the import reads a
// workbook or refuses with a WorkbookError, and a workbook it read reports
// and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/documents/workbook/workbook_error.h"
#include "core/documents/workbook/xls_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    fenwarp::WorkbookData workbook;
    try {
        workbook = fenwarp::read_xls_answer(answer);
    } catch (const fenwarp::WorkbookError&) {
        return 0;
    }
    const fenwarp::WorkbookData again =
        fenwarp::read_xls_answer(fenwarp::xls_reader_answer(workbook));
    if (again.sheets.size() != workbook.sheets.size()) __builtin_trap();
    for (std::size_t i = 0; i < again.sheets.size(); ++i) {
        const fenwarp::SheetData& a = workbook.sheets[i];
        const fenwarp::SheetData& b = again.sheets[i];
        if (a.name != b.name || a.size.rows != b.size.rows || a.size.columns != b.size.columns ||
            a.cells != b.cells || a.refused != b.refused) {
            __builtin_trap();
        }
    }
    return 0;
}
