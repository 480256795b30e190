#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/table/table_editor.h"

namespace fenwarp {

// Whether `text` holds `part`, upper and lower case alike. An empty part is
// in nothing: there is nothing to look for.
bool contains_text(const std::string& text, const std::string& part);

// Find in an editor of lists: the first of `places` (in the order to look,
// page by page) standing after the record of `after` (its page and
// position), wrapping round to the start, that `matches`; the record of
// `after` itself comes last. Nothing when none matches.
std::optional<RecordPlace> find_next(const std::vector<RecordPlace>& places,
                                     const std::optional<RecordPlace>& after,
                                     const std::function<bool(const RecordPlace&)>& matches);

}  // namespace fenwarp
