// update.log as a file, whatever a cut-off write or an editor left in it: the
// log command reads at least one record a non-empty line (two where an older
// version glued a record onto a fragment) and prints them, History too; a record appended
// then stands on a line of its own, after every record read before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/firmware/update_history.h"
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
    if (records.size() < lines || records.size() > 2 * lines) std::abort();
    (void)fenwarp::update_log_table(records);
    // History lists every record, newest first.
    const std::vector<fenwarp::HistoryEntry> history = fenwarp::update_history(records, {});
    if (history.size() != records.size() ||
        (!history.empty() && history.front().time != records.back().time)) {
        std::abort();
    }
    (void)fenwarp::update_history_text(history);
    fenwarp::UpdateRecord added;
    added.time = "2026-12-13T09:00:00Z";
    fenwarp::append_update_log(project, fenwarp::update_log_line(added));
    const std::vector<fenwarp::UpdateRecord> after = fenwarp::read_update_log(project);
    if (after.size() != records.size() + 1 || after.back().time != added.time) std::abort();
    return 0;
}
