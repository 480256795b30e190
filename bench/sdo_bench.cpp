// Load and save of an sdo.xml with 1500 rows per page, and the import of a
// workbook, as .xls and as .xlsx with the same records. sdo_ratios.sh runs
// this and sets the variables below:
//   FENWARP_BENCH_DIR       folder for sdo.xml and sdo.xlsx (kept, so cat can read them)
//   FENWARP_BENCH_WORKBOOK  the .xls workbook to import
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/documents/sdo/sdo_editor.h"
#include "core/documents/sdo/sdo_table.h"

namespace {

// Reads FENWARP_BENCH_DIR, or falls back to a fenwarp-sdo-bench folder under the system temp
// directory; create_directories runs on every call and does nothing when the folder exists, so
// each benchmark can write its files there without setup.
std::filesystem::path bench_dir() {
    const char* dir = std::getenv("FENWARP_BENCH_DIR");
    std::filesystem::path path = dir != nullptr
                                     ? std::filesystem::path(dir)
                                     : std::filesystem::temp_directory_path() / "fenwarp-sdo-bench";
    std::filesystem::create_directories(path);
    return path;
}

// Both pages full, with texts of the lengths a real table has.
fenwarp::SdoEditor full_editor() {
    fenwarp::SdoEditor editor;
    for (int direction = 0; direction < 2; ++direction) {
        fenwarp::TextGrid& grid = editor.page(direction);
        for (std::size_t r = 1; r <= fenwarp::sdo::data_rows; ++r) {
            // Row 1 gets the largest index and the last row gets 0; with 1500 rows, row 1 has i =
            // 1499 and reads "0x2374", "3", "103", "0x7499", "3", "4", "object 1499".
            const std::size_t i = fenwarp::sdo::data_rows - r;  // saved in reverse order
            // Even rows hold "1" and odd rows "0".
            grid.set_cell(r, 1, r % 2 == 0 ? "1" : "0");
            grid.set_cell(r, 2, "0x" + std::to_string(2000 + i / 4));
            grid.set_cell(r, 3, std::to_string(i % 4));
            grid.set_cell(r, 4, std::to_string(1 + i % 127));
            grid.set_cell(r, 5, "0x" + std::to_string(6000 + i));
            grid.set_cell(r, 6, std::to_string(i % 8));
            grid.set_cell(r, 7, std::to_string(1 + i % 4));
            grid.set_cell(r, 8, "object " + std::to_string(i));
        }
    }
    return editor;
}

void BM_SdoSave(benchmark::State& state) {
    // The editor is built before the timing loop, so only save_document is measured.
    const fenwarp::SdoEditor editor = full_editor();
    const std::filesystem::path file = bench_dir() / "sdo.xml";
    for (auto _ : state) editor.save_document(file);
    // The byte count comes from the file the last iteration wrote, multiplied by the number of
    // iterations.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_SdoSave)->Unit(benchmark::kMillisecond);

void BM_SdoLoad(benchmark::State& state) {
    const std::filesystem::path file = bench_dir() / "sdo.xml";
    // The file is written once before timing, so every load reads the same full two-page document
    // that BM_SdoSave writes.
    full_editor().save_document(file);
    fenwarp::SdoEditor editor;
    fenwarp::LoadResult loaded;
    // Every iteration loads into the same editor, and only the last result is kept for the check
    // below.
    for (auto _ : state) loaded = editor.load(file);
    // Only the last load is checked, and the first error's text becomes the skip message.
    if (!loaded.outcome.clean()) state.SkipWithError(loaded.outcome.errors.front().text().c_str());
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_SdoLoad)->Unit(benchmark::kMillisecond);

void BM_SdoImport(benchmark::State& state) {
    const char* workbook = std::getenv("FENWARP_BENCH_WORKBOOK");
    // Without the variable there is no workbook, so the benchmark is skipped instead of timing a
    // failing import.
    if (workbook == nullptr) {
        state.SkipWithError("FENWARP_BENCH_WORKBOOK is not set");
        return;
    }
    fenwarp::SdoEditor editor;
    fenwarp::WorkbookAccess access;
    fenwarp::ImportResult result;
    for (auto _ : state) result = editor.import_workbook(workbook, access);
    if (result.status != fenwarp::ImportStatus::Completed) {
        state.SkipWithError(result.outcome.errors.front().text().c_str());
    }
    // The item count is the number of records taken by the last import, times the number of
    // iterations.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(result.records_taken));
}
BENCHMARK(BM_SdoImport)->Unit(benchmark::kMillisecond);

// The records of the .xls workbook, exported as sdo.xlsx and imported from there.
void BM_SdoImportXlsx(benchmark::State& state) {
    const char* workbook = std::getenv("FENWARP_BENCH_WORKBOOK");
    if (workbook == nullptr) {
        state.SkipWithError("FENWARP_BENCH_WORKBOOK is not set");
        return;
    }
    fenwarp::SdoEditor editor;
    fenwarp::WorkbookAccess access;
    // This untimed .xls import fills the editor for the export and gives the record count that
    // each .xlsx import must match.
    fenwarp::ImportResult result = editor.import_workbook(workbook, access);
    editor.export_xlsx(bench_dir());
    const std::filesystem::path xlsx = bench_dir() / "sdo.xlsx";
    const std::size_t records = result.records_taken;
    for (auto _ : state) result = editor.import_workbook(xlsx, access);
    // A run is rejected if the .xlsx import did not complete or took a different number of records
    // than the .xls import; when the outcome is done, no error is read and the message is "records
    // differ".
    if (result.status != fenwarp::ImportStatus::Completed || result.records_taken != records) {
        state.SkipWithError(
            ("sdo.xlsx: " +
             (result.outcome.done ? "records differ" : result.outcome.errors.front().text()))
                .c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(result.records_taken));
}
BENCHMARK(BM_SdoImportXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

// BENCHMARK_MAIN supplies main, which runs the four registered benchmarks.
BENCHMARK_MAIN();
