// The help viewer on any help file: RTF, however broken or cut off, reads into
// runs of UTF-8 text with a positive size and an HTML page of UTF-8 text; any
// other bytes read as UTF-8 text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell/help/help_viewer.h"
#include "core/shell/help/rtf_reader.h"

namespace {

// The bytes that follow a lead byte, or 4 for a byte no character begins with.
std::size_t tail_of(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 4;
}

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t tail = tail_of(static_cast<unsigned char>(text[i]));
        if (tail == 4 || tail >= text.size() - i) return false;
        for (std::size_t k = 1; k <= tail; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += tail + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!fenwarp::looks_like_rtf(bytes)) {
        if (!is_utf8(fenwarp::plain_help_text(std::string(bytes)))) __builtin_trap();
        return 0;
    }
    const fenwarp::RichText text = fenwarp::read_rtf(bytes);
    for (const fenwarp::Paragraph& paragraph : text) {
        for (const fenwarp::TextRun& run : paragraph.runs) {
            if (!is_utf8(run.text) || run.half_points <= 0) __builtin_trap();
        }
    }
    if (!is_utf8(fenwarp::to_html(text))) __builtin_trap();
    return 0;
}
