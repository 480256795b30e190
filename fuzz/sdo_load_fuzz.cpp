// The SDO access table's load over a fuzzed sdo.xml.
#include "core/documents/sdo/sdo_editor.h"
#include "grid_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fenwarp::fuzz::load_grid_document<fenwarp::SdoEditor>("sdo.xml", data, size);
}
