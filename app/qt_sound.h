#pragma once
// The program's sounds through Qt Multimedia: one sound at a time, started
// without waiting. No audio device or no file: silence, nothing else.
#include <QSoundEffect>
#include <map>
#include <memory>
#include <string>

#include "solver/response.h"

namespace ampelora {

class QtSound : public SoundOutput {
public:
    explicit QtSound(std::string base_dir);
    void play(const std::string& relative_path) override;
    void stop_all() override;
    // True while a sound is still being read from its file.
    bool loading() const;

private:
    std::string base_dir_;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace ampelora
