#pragma once

#include <filesystem>

namespace fenwarp {
class GridTableEditor;
}

// "OK" of a grid dialog: when the last load left rows out, asks before the
// save drops them from the document. True when the document was saved; false
// when the user answered no, and nothing was written.
bool saveOnOk(fenwarp::GridTableEditor& editor, const std::filesystem::path& file);
