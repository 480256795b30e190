// The communication dialog's load over a fuzzed pargen.xml: it fills what it
// can read, says what it cannot, and never faults; fields it filled save and
// load back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/documents/pargen/pargen_editor.h"
#include "core/error.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fenwarp::fuzz::scratch_file("pargen.xml", data, size);
    fenwarp::PargenEditor editor;
    const fenwarp::Outcome loaded = editor.load(file);
    if (loaded.errors.size() != (loaded.done ? 0u : 1u)) std::abort();
    const std::filesystem::path saved = fenwarp::fuzz::scratch_folder() / "saved-pargen.xml";
    const fenwarp::Outcome written = editor.save_document(saved);
    if (!written.done) return 0;  // a character XML cannot hold
    fenwarp::PargenEditor reloaded;
    for (std::size_t f = 0; f < fenwarp::PargenEditor::Fields{}.size(); ++f) {
        reloaded.set_field(f, "\x01unread");
    }
    if (!reloaded.load(saved).clean() || reloaded.fields() != editor.fields()) std::abort();
    return 0;
}
