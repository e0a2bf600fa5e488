#pragma once
// Runs a shell command for the tests of the report tool: its standard output
// and its exit status (-1 when it did not exit by itself).
#include <string>

namespace ampelora {

struct CommandOutput {
    int status = -1;
    std::string out;
};

CommandOutput run_command(const std::string& command);

}  // namespace ampelora
