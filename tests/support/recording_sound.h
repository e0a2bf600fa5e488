#pragma once
// A sound output that remembers what it was asked to do.
#include <string>
#include <vector>

#include "solver/response.h"

namespace ampelora {

class RecordingSound : public SoundOutput {
public:
    void play(const std::string& path) override { events.push_back("play " + path); }
    void stop_all() override { events.push_back("stop"); }
    std::vector<std::string> events;
};

}  // namespace ampelora
