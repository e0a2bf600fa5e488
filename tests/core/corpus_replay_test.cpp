/*
 * Replays stored inputs through the experiment parser and checks each result against rules that
 * hold for any input, then against what the name promises.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "files/experiment_file.h"

namespace ampelora {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces stand for the end of the stream; a file that cannot be opened gives an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every seed file of the fuzzer: only the three messages ever appear, files
// named ok_* load and bad_* do not, and what loads writes back stably.
TEST(CorpusReplay, EverySeedFile) {
    const fs::path corpus = fs::path(AMPELORA_SOURCE_DIR) / "tests" / "corpus";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto c = std::make_unique<Circuit>();
        const LoadResult r = parse_experiment(*c, file_bytes(entry.path()), name);
        if (r.ok) {
            EXPECT_EQ(r.message, "");
            const std::string bytes = experiment_bytes(*c);
            auto again = std::make_unique<Circuit>();
            ASSERT_TRUE(parse_experiment(*again, bytes, name).ok);
            // Two written forms are compared, not the input itself, so a file laid out differently
            // may still load.
            EXPECT_EQ(experiment_bytes(*again), bytes);
        } else {
            EXPECT_TRUE(r.message == kNotExperimentMessage || r.message == kOpenFailedMessage) << r.message;
            EXPECT_TRUE(c->current_file_name.empty());
        }
        // A file with neither prefix may load or be refused.
        if (name.starts_with("ok_")) {
            EXPECT_TRUE(r.ok);
        } else if (name.starts_with("bad_")) {
            EXPECT_FALSE(r.ok);
        }
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace ampelora
