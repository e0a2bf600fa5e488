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
// The file of a slot, null for slots 0 and 22 and out of range.
const PictureFile* picture_file(int slot);

// True when `bytes` are exactly the file the build wrote at `path` below
// the run folder (UTF-8, "/obj/..."), as opposed to a user's own picture.
bool built_picture_file(const char* path, const QByteArray& bytes);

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
    // True when the slot holds the very file the build wrote, so other
    // scales may draw it again from its drawing.
    bool built(int n) const { return n >= 0 && n < kSlots && built_[n]; }
    // Counts the loadings, so pictures made from the slots know when to go.
    int generation() const { return generation_; }

private:
    std::array<QImage, kSlots> slots_;
    std::array<bool, kSlots> built_{};
    int generation_ = 0;
    QImage empty_;
};

}  // namespace ampelora
