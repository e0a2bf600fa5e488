#pragma once
// The 30 picture slots of the canvas, read from the obj folder below the
// base folder. Slot 0 is the lamp's (LampPictures); slot 22 is unused.
#include <QImage>
#include <array>
#include <optional>
#include <span>
#include <string>

namespace ampelora {

struct PictureFile {
    int slot;
    const char* path;  // below the base folder, UTF-8
};

// The 28 files in slot order.
std::span<const PictureFile> picture_files();

class PictureSet {
public:
    static constexpr int kSlots = 30;

    // Reads every file in slot order, replacing each slot's content. The
    // first file that cannot be read as a bitmap stops the loading: the
    // later slots keep what they held, and the message is returned (UTF-8)
    // for the caller to show. nullopt when all were read.
    std::optional<std::string> load_picture_set(const std::string& base_dir);

    // See-through picture of a slot; null when empty or out of range.
    const QImage& slot(int n) const;

private:
    std::array<QImage, kSlots> slots_;
    QImage empty_;
};

}  // namespace ampelora
