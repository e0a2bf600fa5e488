// Writes every shipped experiment into the folder given on the command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "catalogue.h"
#include "files/experiment_file.h"

int main(int argc, char** argv) {
    using namespace ampelora;
    if (argc != 2) {
        std::fputs("usage: make_experiments FOLDER\n", stderr);
        // Wrong usage exits with 2, a failed build or save with 1, so a calling script can tell
        // them apart.
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    // This overload reports through ec instead of throwing; a folder that cannot be made shows up
    // when a save into it fails.
    std::filesystem::create_directories(folder, ec);
    for (const Experiment& e : all_experiments()) {
        // An exception ends the run just as a failed save does; files written before it stay in
        // the folder.
        try {
            const auto c = build_experiment(e);
            const std::string path = (folder / experiment_file_name(e)).string();
            if (const auto error = save_experiment(*c, path)) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error->c_str());
                return 1;
            }
        } catch (const std::exception& x) {
            std::fprintf(stderr, "%s: %s\n", experiment_file_name(e).c_str(), x.what());
            return 1;
        }
    }
    return 0;
}
