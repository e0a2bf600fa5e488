/*
 * Finds the PNG tool in the running executable's directory and starts it in place of this process.
 */
#include "png_tool.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace ampelora {

int run_png_tool(char** argv) {
    char self[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = kPngToolName;
    if (n > 0) {
        const std::string exe(self, static_cast<std::size_t>(n));
        const auto slash = exe.rfind('/');
        if (slash != std::string::npos) path = exe.substr(0, slash + 1) + kPngToolName;
    }
    execv(path.c_str(), argv);
    std::fprintf(stderr, "--png needs %s next to this tool (the Qt build)\n", path.c_str());
    return 1;
}

}  // namespace ampelora
