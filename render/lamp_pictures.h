#pragma once
// The lamp's eleven brightness pictures (27 x 46, white background):
// 1 unlit, 2..10 glowing brighter, 11 burnt out. They are part of the
// program, not of the obj folder.
#include <QImage>
#include <array>

namespace ampelora {

class LampPictures {
public:
    static constexpr int kCount = 11;

    LampPictures() = default;
    // Pictures 1..11 in order; each becomes see-through like a slot picture.
    explicit LampPictures(const std::array<QImage, kCount>& pictures);

    // The compiled-in pictures; missing ones stay empty.
    static LampPictures from_resources();

    // Picture n (1..11), null for any other n.
    const QImage& picture(int n) const;
    // The compiled-in pictures, which other scales draw again.
    bool drawn() const { return drawn_; }

private:
    std::array<QImage, kCount> pictures_;
    bool drawn_ = false;
    QImage empty_;
};

}  // namespace ampelora
