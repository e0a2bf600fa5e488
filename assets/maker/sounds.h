#pragma once
// The two sounds, synthesised: an electric bell's ring and the crack of a
// fuse blowing. 16-bit mono PCM.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace ampelora::art {

inline constexpr int kSampleRate = 22050;

// Two hammer strokes 50 ms apart with the gong ringing on; 140 ms in all, so
// the timer's restart every 100 ms cuts into the ringing and never leaves a gap.
std::vector<std::int16_t> bell_ring();
// A sharp crack with a short crackle after it, about 220 ms.
std::vector<std::int16_t> fuse_crack();

QByteArray wav_file(const std::vector<std::int16_t>& samples);

}  // namespace ampelora::art
