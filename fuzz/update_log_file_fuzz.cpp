// update.log as a file, whatever a cut-off write or an editor left in it: the
// log command reads one record a non-empty line and prints them, and the
// patch's look-up of the template's digest from the end of the log either
// finds a whole digest with its stamp or nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/firmware/update_log.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fenwarp::fuzz::scratch_file("update.log", data, size);
    const std::filesystem::path project = fenwarp::fuzz::scratch_folder();
    const std::vector<fenwarp::UpdateRecord> records = fenwarp::read_update_log(project);
    std::size_t lines = 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) ++lines;
        at = end + 1;
    }
    if (records.size() != lines) std::abort();
    (void)fenwarp::update_log_table(records);
    for (const char* template_file :
         {"/work/gateway/MASTER/Brax_Traslate.sx", "MASTER/Brax_Traslate.sx"}) {
        const std::optional<fenwarp::KnownDigest> known =
            fenwarp::last_template_digest(project, template_file);
        if (known && (known->sha256.size() != 64 || known->stamp.empty())) std::abort();
    }
    return 0;
}
