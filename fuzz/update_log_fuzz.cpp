// A line of update.log, as a user's editor or a cut-off write may leave it:
// it reads as a record or as one with time "?", never fails; once written
// back, a record reads the same however often it is written and read again
// (the first writing may regroup its files and drop keys it does not know).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/firmware/update_log.h"

namespace {

bool same(const fenwarp::UpdateRecord& a, const fenwarp::UpdateRecord& b) {
    return a.time == b.time && a.template_path == b.template_path &&
           a.template_sha256 == b.template_sha256 && a.image_path == b.image_path &&
           a.image_sha256 == b.image_sha256 && a.files == b.files && a.banks == b.banks &&
           a.port == b.port && a.not_started == b.not_started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const fenwarp::UpdateRecord first = fenwarp::update_record_of(line);
    const fenwarp::UpdateRecord second = fenwarp::update_record_of(fenwarp::update_log_line(first));
    const fenwarp::UpdateRecord third = fenwarp::update_record_of(fenwarp::update_log_line(second));
    if (!same(second, third)) std::abort();
    return 0;
}
