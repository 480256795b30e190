# Initial cache of the clang build folder (build-clang), for `cmake -C`:
# scripts/test runs every test there under AddressSanitizer and UBSan, and
# scripts/fuzz builds and runs the libFuzzer targets from the same folder.
set(CMAKE_CXX_COMPILER clang++-14 CACHE STRING "")
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(FENWARP_FUZZ ON CACHE BOOL "")
set(FENWARP_WERROR ON CACHE BOOL "")
set(FENWARP_BENCH OFF CACHE BOOL "")
