/*
 * Plays sounds through effects kept per relative path, so a repeated sound reuses the loaded one;
 * a missing file returns before anything is stopped, and the sound then playing goes on.
 */
#include "qt_sound.h"

#include <QFileInfo>
#include <QUrl>

namespace ampelora {

QtSound::QtSound(std::string base_dir) : base_dir_(std::move(base_dir)) {}

void QtSound::play(const std::string& relative_path) {
    const QString file = QString::fromStdString(base_dir_ + relative_path);
    if (!QFileInfo::exists(file)) return;
    stop_all();
    auto& effect = effects_[relative_path];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file));
    }
    // An effect that failed to load stays in the map, so later calls for its path also end here,
    // after the other sounds were stopped.
    if (effect->status() == QSoundEffect::Error) return;
    effect->play();
}

void QtSound::stop_all() {
    for (auto& [path, effect] : effects_)
        if (effect->isPlaying()) effect->stop();
}

bool QtSound::loading() const {
    for (const auto& [path, effect] : effects_)
        if (effect->status() == QSoundEffect::Loading) return true;
    return false;
}

}  // namespace ampelora
