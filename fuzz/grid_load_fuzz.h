#pragma once

// Loading a grid table's document (SDO, PDO) from any bytes ends with the
// records placed, the rest said, or a reading error, never a fault; what was
// loaded either saves, or is refused with an Error, and a saved document loads
// back to the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/error.h"
#include "core/messages.h"
#include "scratch_file.h"

namespace fenwarp::fuzz {

template <class Editor>
std::vector<TableRecord> sorted_records(const Editor& editor) {
    std::vector<TableRecord> records = editor.document_records();
    std::sort(records.begin(), records.end());
    return records;
}

template <class Editor>
int load_grid_document(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = scratch_file(name, data, size);
    Editor editor;
    const LoadResult loaded = editor.load(file);
    if (!loaded.outcome.done && loaded.outcome.errors.empty()) std::abort();
    if (!loaded.outcome.done) return 0;
    const std::filesystem::path saved = scratch_folder() / (std::string("saved-") + name);
    std::vector<TableRecord> records;
    // A record that cannot be ordered, a character XML cannot hold.
    if (!editor.save_document(saved).done) return 0;
    records = sorted_records(editor);
    Editor reloaded;
    const LoadResult again = reloaded.load(saved);
    if (!again.outcome.clean() || again.dropped != 0) std::abort();
    if (sorted_records(reloaded) != records) std::abort();
    return 0;
}

}  // namespace fenwarp::fuzz
