/*
 * Reads .xls workbooks through FreeXL, normally in a forked child process whose result comes back
 * over a pipe as a tagged byte report. read_xls forks; the child runs read_xls_here and writes
 * encode's report; the parent collects it under a deadline and rebuilds WorkbookData through
 * Decoder. Without POSIX the read happens in this process. XlsReader::read then lists formula
 * cells that got no value as refused, found by scanning the workbook's bytes.
 */
#include "core/documents/workbook/xls_reader.h"

#include <freexl.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/documents/workbook/cell_text.h"
#include "core/documents/workbook/formula_cells.h"
#include "core/documents/workbook/sheet_builder.h"
#include "core/documents/workbook/workbook_error.h"

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
// Set on POSIX systems, where fork, pipe and poll exist; elsewhere read_xls reads in this process
// and ignores its limit.
#define FENWARP_READ_IN_CHILD 1
#endif

namespace fenwarp {

namespace {

// Appended to messages to show FreeXL's return code: code -3 gives " (FreeXL error -3)".
std::string code_text(int code) {
    return " (FreeXL error " + std::to_string(code) + ")";
}

// Closes the FreeXL handle on every way out.
struct Handle {
    const void* handle = nullptr;
    ~Handle() {
        if (handle != nullptr) freexl_close(handle);
    }
};

// Integers become decimal text, doubles go through number_text, and texts are copied. A null text
// pointer or any other type yields nothing, so read_sheet stores no cell. Date types never arrive
// here, since read_sheet refuses them first.
std::optional<std::string> cell_text(const FreeXL_CellValue& value) {
    switch (value.type) {
        case FREEXL_CELL_INT:  // booleans come as 1 and 0
            return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return number_text(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            if (value.value.text_value == nullptr) return std::nullopt;
            return std::string(value.value.text_value);
        default:
            return std::nullopt;
    }
}

// FreeXL gives dimensions only for the active sheet, so the sheet is selected before they are
// asked. Every cell of rows × columns is then read at its 0-based row and column.
SheetData read_sheet(const void* handle, unsigned short index) {
    SheetData sheet;
    const char* name = nullptr;
    int rc = freexl_get_worksheet_name(handle, index, &name);
    if (rc != FREEXL_OK || name == nullptr) {
        throw WorkbookError("Cannot read the name of sheet " + std::to_string(index) +
                            code_text(rc));
    }
    sheet.name = name;
    unsigned rows = 0;
    unsigned short columns = 0;
    rc = freexl_select_active_worksheet(handle, index);
    if (rc == FREEXL_OK) rc = freexl_worksheet_dimensions(handle, &rows, &columns);
    if (rc != FREEXL_OK) throw WorkbookError("Cannot read sheet " + sheet.name + code_text(rc));
    // Every cell of the area is asked for: one far cell would make that
    // millions of calls, as many as the other formats refuse to hold.
    if (std::uint64_t{rows} * columns > SheetBuilder::cell_limit) {
        // The product is taken in 64 bits so that 4,000,000 rows × 2,000 columns = 8,000,000,000
        // cannot wrap a 32-bit unsigned and slip under the limit; no cell of the sheet is read.
        throw WorkbookError("Sheet " + sheet.name + " spans " + std::to_string(rows) + " rows of " +
                            std::to_string(columns) + " columns, more than " +
                            std::to_string(SheetBuilder::cell_limit) + " cells");
    }
    sheet.size = {rows, columns};
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(handle, r, c, &value);
            if (rc != FREEXL_OK) {
                throw WorkbookError("Cannot read the cell at row " + std::to_string(r + 1) +
                                    ", column " + std::to_string(c + 1) + " of sheet " +
                                    sheet.name + code_text(rc));
            }
            // Date, date-time and time cells are refused rather than read as numbers; other cells
            // are kept by position only when they have text.
            if (value.type == FREEXL_CELL_DATE || value.type == FREEXL_CELL_DATETIME ||
                value.type == FREEXL_CELL_TIME) {
                sheet.refused.emplace(std::make_pair(r, c), refusal::date);
            } else if (std::optional<std::string> text = cell_text(value)) {
                sheet.cells.emplace(std::make_pair(r, c), std::move(*text));
            }
        }
    }
    return sheet;
}

// The child's report: 'S' name rows columns, then 'C' row column text per
// cell and 'R' row column reason per refused cell, for each sheet; 'X' message for a failure; 'E'
// at the end. Numbers are 32-bit, texts carry their length first.
void put_u32(std::string& out, std::size_t value) {
    // Writes the low 32 bits, low byte first: 300 becomes the bytes 2C 01 00 00 (hex).
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length prefix lets a text hold any byte, tag letters included, without being taken for a
// tag.
void put_text(std::string& out, const std::string& text) {
    put_u32(out, text.size());
    out += text;
}

// Each sheet's 'S' header comes before its 'C' and 'R' records, because the decoder attaches them
// to the latest sheet; the closing 'E' marks the report as whole. A 1×1 sheet "A" holding "x"
// encodes as S, 1, A, 1, 1, C, 0, 0, 1, x, then E.
std::string encode(const WorkbookData& data) {
    std::string out;
    for (const SheetData& sheet : data.sheets) {
        out += 'S';
        put_text(out, sheet.name);
        put_u32(out, sheet.size.rows);
        put_u32(out, sheet.size.columns);
        for (const auto& [at, text] : sheet.cells) {
            out += 'C';
            put_u32(out, at.first);
            put_u32(out, at.second);
            put_text(out, text);
        }
        for (const auto& [at, reason] : sheet.refused) {
            out += 'R';
            put_u32(out, at.first);
            put_u32(out, at.second);
            put_text(out, reason);
        }
    }
    return out + 'E';
}

// Holds a reference to the report, so it must not outlive that string. A cut-off report, an
// unknown tag or a cell record before the first sheet all throw the same error; an 'X' record
// throws the child's own message.
class Decoder {
  public:
    explicit Decoder(const std::string& in) : in_(in) {}

    WorkbookData decode() {
        WorkbookData data;
        for (;;) {
            const char tag = take(1)[0];
            if (tag == 'E') return data;
            if (tag == 'X') throw WorkbookError(text());
            if (tag == 'S') {
                // Elements of a braced list are evaluated left to right, so the name is read
                // before rows, and rows before columns.
                data.sheets.push_back({text(), {u32(), u32()}, {}});
            } else if ((tag == 'C' || tag == 'R') && !data.sheets.empty()) {
                // Read into locals first because the order in which function arguments are
                // evaluated is unspecified; the text is read last, inside emplace.
                const std::uint32_t row = u32();
                const std::uint32_t column = u32();
                SheetData& sheet = data.sheets.back();
                (tag == 'C' ? sheet.cells : sheet.refused)
                    .emplace(std::make_pair(row, column), text());
            } else {
                broken();
            }
        }
    }

  private:
    [[noreturn]] static void broken() {
        throw WorkbookError("The workbook reader gave no complete answer");
    }
    std::string take(std::size_t n) {
        // at_ never passes in_.size(), so the subtraction cannot wrap. Asking past the end,
        // including for a tag after the last record of a report without 'E', is a cut-off report.
        if (n > in_.size() - at_) broken();
        std::string piece = in_.substr(at_, n);
        at_ += n;
        return piece;
    }
    std::uint32_t u32() {
        const std::string b = take(4);
        std::uint32_t value = 0;
        // Rebuilds the little-endian value from the fourth byte down; the unsigned char cast keeps
        // bytes above 0x7F from sign-extending.
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(b[i]);
        return value;
    }
    std::string text() { return take(u32()); }

    const std::string& in_;
    std::size_t at_ = 0;
};

#ifdef FENWARP_READ_IN_CHILD

// Retries after a signal interruption; on any other failure it stops, and the parent then finds
// the report cut short.
void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Every exception becomes an 'X' record and the child still exits with 0, so a nonzero status or a
// signal means it died before reporting. _exit skips exit handlers and does not flush stdio
// buffers copied from the parent.
[[noreturn]] void run_child(int fd, const std::filesystem::path& file) {
    std::string out;
    try {
        out = encode(read_xls_here(file));
    } catch (const std::exception& e) {
        out = "X";
        put_text(out, e.what());
    } catch (...) {
        out = "X";
        put_text(out, "Cannot read workbook " + file.string());
    }
    write_all(fd, out);
    ::_exit(0);
}

// Everything the child writes until it closes the pipe; false when the time
// ran out first.
bool read_until_closed(int fd, std::chrono::milliseconds limit, std::string& in) {
    // One deadline covers the whole read. Each poll waits only the time left, truncated to whole
    // milliseconds, so less than 1 ms left counts as expired.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file, once the child has closed its end, or a read error ends the loop as in
        // time; Decoder then judges whether the report is whole.
        if (n <= 0) return true;
        in.append(buffer, static_cast<std::size_t>(n));
    }
}

#endif

}  // namespace

WorkbookData read_xls_here(const std::filesystem::path& file) {
    Handle workbook;
    int rc = freexl_open(file.c_str(), &workbook.handle);
    // FreeXL may report success and still give no handle for a file it could
    // not take in.
    if (rc != FREEXL_OK || workbook.handle == nullptr) {
        throw WorkbookError("Cannot open workbook " + file.string() + code_text(rc));
    }
    unsigned count = 0;
    rc = freexl_get_info(workbook.handle, FREEXL_BIFF_SHEET_COUNT, &count);
    if (rc != FREEXL_OK) throw WorkbookError("Cannot count the sheets" + code_text(rc));
    WorkbookData data;
    // Indices stop at the largest unsigned short, the type read_sheet takes.
    for (unsigned i = 0; i < count && i <= std::numeric_limits<unsigned short>::max(); ++i) {
        data.sheets.push_back(read_sheet(workbook.handle, static_cast<unsigned short>(i)));
    }
    return data;
}

#ifdef FENWARP_READ_IN_CHILD

WorkbookData read_xls(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    int fds[2];
    if (::pipe(fds) != 0) throw WorkbookError("Cannot start the workbook reader");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw WorkbookError("Cannot start the workbook reader");
    }
    // After fork both processes hold both pipe ends, and each closes the end it does not use. The
    // parent must close its write end, or the read would never see end of file.
    if (child == 0) {
        ::close(fds[0]);
        run_child(fds[1], file);
    }
    ::close(fds[1]);
    std::string answer;
    const bool in_time = read_until_closed(fds[0], limit, answer);
    ::close(fds[0]);
    // Killed only on timeout; waitpid then reaps the child in every case, retried while
    // interrupted, so no zombie is left.
    if (!in_time) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!in_time) {
        // Seconds come from integer division: 30000 ms shows as 30 s and 1500 ms as 1 s.
        throw WorkbookError("Reading workbook " + file.string() + " took longer than " +
                            std::to_string(limit.count() / 1000) + " s; it was given up");
    }
    // Checked before decoding, so a crashed child gives this message rather than a cut-off
    // report's.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw WorkbookError("The workbook reader failed on " + file.string() +
                            "; the file is damaged or not a workbook");
    }
    return read_xls_answer(answer);
}

#else

// With no child process there is nothing to time out, so the limit is unused.
WorkbookData read_xls(const std::filesystem::path& file, std::chrono::milliseconds) {
    return read_xls_here(file);
}

#endif

std::string xls_reader_answer(const WorkbookData& data) {
    return encode(data);
}

WorkbookData read_xls_answer(const std::string& answer) {
    return Decoder(answer).decode();
}

// Formula cells are looked up by sheet name. A formula cell for which FreeXL gave a value keeps
// it; only those with no cell entry are refused.
void refuse_formula_cells(WorkbookData& data, const std::string& bytes) {
    const FormulaCells formulas = find_formula_cells_in(bytes);
    for (SheetData& sheet : data.sheets) {
        auto found = formulas.find(sheet.name);
        if (found == formulas.end()) continue;
        for (const auto& [row, column] : found->second) {
            // A damaged file may hold a formula record outside the sheet's
            // dimensions, where nothing is read: no cell is put there.
            if (row >= sheet.size.rows || column >= sheet.size.columns) continue;
            const CellPlace at{row, column};
            if (sheet.cells.count(at) == 0) sheet.refused.emplace(at, refusal::formula);
        }
    }
}

// The file is opened again by path with the default limit, while the formula scan works on the
// bytes already read.
WorkbookData XlsReader::read(const WorkbookFile& file) const {
    WorkbookData data = read_xls(file.path);
    refuse_formula_cells(data, file.bytes);
    return data;
}

}  // namespace fenwarp
