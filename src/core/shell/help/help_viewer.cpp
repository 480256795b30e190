#include "core/shell/help/help_viewer.h"

#include <optional>

#include "core/error.h"
#include "core/input_file.h"
#include "core/shell/help/rtf_reader.h"
#include "core/text/utf8.h"

namespace fenwarp {

namespace {

constexpr const char* unreadable_message = "Impossible to read file Help";

// The help file's bytes, or the message that says why there are none. Help
// files are a few pages: one far larger is refused before it is read, and
// the message then names it and the limit.
std::optional<std::string> read_help_bytes(const std::filesystem::path& path,
                                           std::string& message) {
    message = unreadable_message;
    try {
        InputFile file(path);  // a FIFO never blocks
        if (!file.is_open()) return std::nullopt;
        return file.read_all(input_limits::help_file);
    } catch (const Error& e) {
        message += std::string(": ") + e.what();
        return std::nullopt;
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

bool HelpViewer::load(const ProjectContext& context, Messages& messages) {
    kind_ = Kind::Empty;
    content_.clear();
    std::string message;
    const std::optional<std::string> bytes = read_help_bytes(help_file(context), message);
    if (!bytes) {
        messages.show(message);
        return false;
    }
    if (looks_like_rtf(*bytes)) {
        kind_ = Kind::Rich;
        content_ = to_html(read_rtf(*bytes));
    } else {
        kind_ = Kind::Plain;
        content_ = plain_help_text(*bytes);
    }
    return true;
}

std::string plain_help_text(const std::string& bytes) {
    if (is_utf8(bytes)) return bytes;
    std::string text;
    for (char c : bytes) append_utf8(text, windows_1252(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace fenwarp
