// The PDO translation table's load over a fuzzed rpdodef.xml.
#include "core/documents/pdo/pdo_editor.h"
#include "grid_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fenwarp::fuzz::load_grid_document<fenwarp::PdoEditor>("rpdodef.xml", data, size);
}
