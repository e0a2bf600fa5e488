// Any bytes go through the reader on a fresh circuit. Besides the
// sanitizers: only the reader's messages appear, a refused file leaves the
// circuit clean, and an accepted one writes back to bytes that read again
// to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "files/experiment_file.h"

using namespace ampelora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto c = std::make_unique<Circuit>();
    const LoadResult r = parse_experiment(*c, bytes, "fuzz.ele");
    if (!r.ok) {
        const bool known = r.message == kNotExperimentMessage || r.message == kOpenFailedMessage;
        if (!known || !c->current_file_name.empty() || c->last_id != 0 || first_free(c->two_obj) != 0 ||
            first_free(c->dianxian) != 0)
            std::abort();
        return 0;
    }
    if (!r.message.empty() || c->current_file_name != "fuzz.ele") std::abort();
    const std::string written = experiment_bytes(*c);
    auto again = std::make_unique<Circuit>();
    if (!parse_experiment(*again, written, "fuzz.ele").ok || experiment_bytes(*again) != written) std::abort();
    return 0;
}
