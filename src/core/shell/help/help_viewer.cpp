/*
 * Loads the help file into the viewer. The bytes are read up to a size limit, and any failure
 * becomes a Failure whose headline is the fixed unreadable message. Bytes that look like RTF are
 * converted to HTML. Any other bytes are kept as they are when they are valid UTF-8; otherwise
 * each byte is mapped from Windows-1252.
 */
#include "core/shell/help/help_viewer.h"

#include <optional>

#include "core/documents/reading_problems.h"
#include "core/error.h"
#include "core/input_file.h"
#include "core/shell/help/rtf_reader.h"
#include "core/text/utf8.h"

namespace fenwarp {

namespace {

constexpr const char* unreadable_message = "Impossible to read file Help";

// The help file's bytes; Failure at the file, saying why there are none.
// Help files are a few pages: one far larger is refused before it is read,
// and the reason then names it and the limit.
std::string read_help_bytes(const std::filesystem::path& path) {
    try {
        InputFile file(path);  // a FIFO never blocks
        if (!file.is_open()) {
            // The file's status picks the reason: missing, not a regular file, or the open error
            // itself.
            Problem problem = file.status() == InputFile::Status::Missing
                                  ? reading::missing_document(path.string())
                              : file.status() == InputFile::Status::NotRegular
                                  ? reading::not_regular(path.string())
                                  : reading::cannot_open(path.string(), file.problem());
            problem.headline = unreadable_message;
            throw Failure(std::move(problem));
        }
        return file.read_all(input_limits::help_file);
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        throw Failure({Place{path.string()}, e.what(), unreadable_message});
    }
}

int utf8_tail(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

bool is_utf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const int tail = utf8_tail(static_cast<unsigned char>(bytes[i]));
        // A lead byte whose tail would run past the end fails: for a lone byte 0xC3, tail is 1 and
        // i + 1 equals the size of 1.
        if (tail < 0 || i + static_cast<std::size_t>(tail) >= bytes.size()) return false;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(tail); ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(tail) + 1;
    }
    return true;
}

}  // namespace

std::string HelpViewer::help_file_name() {
    return "help" + std::to_string(ProjectContext::board_variant) + ".dat";
}

std::filesystem::path HelpViewer::help_file(const ProjectContext& context) {
    return join_path(context.exe_dir, help_file_name());
}

Outcome HelpViewer::load(const ProjectContext& context) {
    // The viewer is emptied first, so a load that fails leaves it empty rather than showing the
    // previous file.
    kind_ = Kind::Empty;
    content_.clear();
    std::string bytes;
    try {
        bytes = read_help_bytes(help_file(context));
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    }
    if (looks_like_rtf(bytes)) {
        kind_ = Kind::Rich;
        content_ = to_html(read_rtf(bytes));
    } else {
        kind_ = Kind::Plain;
        content_ = plain_help_text(bytes);
    }
    return Outcome::success();
}

std::string plain_help_text(const std::string& bytes) {
    if (is_utf8(bytes)) return bytes;
    std::string text;
    // Every byte becomes one character, so a file of n bytes gives n characters.
    for (char c : bytes) append_utf8(text, windows_1252(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace fenwarp
