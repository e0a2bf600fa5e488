/*
 * Runs a command through popen and reads its output to the end before pclose; a failed popen or an
 * end by signal gives -1.
 */
#include "command_output.h"

#include <sys/wait.h>

#include <cstdio>

namespace ampelora {

CommandOutput run_command(const std::string& command) {
    CommandOutput r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace ampelora
