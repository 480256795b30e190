// The INI file on any bytes: reading never fails (what is no value reads as
// the default), and after a write the key reads back as written while every
// other section keeps its values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/shell/ini_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fenwarp::fuzz::scratch_file("Fenwarp_Brax.ini", data, size);
    const fenwarp::IniFile ini(file);
    (void)ini.read_string("lastproj", "projectname", "");
    const std::string other = ini.read_string("other", "key", "\x01none");
    ini.write_string("lastproj", "projectname", "\\Plant 1");
    if (ini.read_string("lastproj", "projectname", "") != "\\Plant 1") std::abort();
    if (ini.read_string("other", "key", "\x01none") != other) std::abort();
    return 0;
}
