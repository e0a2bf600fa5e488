/*
 * Synthesises two short sounds and packs samples into a WAV file. bell_ring and fuse_crack add
 * decaying sines and noise into a buffer of doubles with no concern for its range, and to_pcm then
 * fades the end, scales the loudest sample to a fixed level and rounds to 16 bits. A Noise object
 * made afresh in each call keeps the output the same from run to run.
 */
#include "sounds.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ampelora::art {

namespace {

// Deterministic noise, so every build makes the same files.
class Noise {
public:
    double next() {
        // Unsigned arithmetic wraps at 64 bits, and the generator relies on that.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly. Dividing by 2^53 gives 0 up to but not including
        // 1, which is then stretched to -1 up to but not including 1.
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// Rounds to the nearest sample: 0.140 s gives 3087, and 0.035 s gives 771.75, so 772.
int samples_for(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

std::vector<std::int16_t> to_pcm(std::vector<double> v, double fade_out_seconds) {
    const int fade = samples_for(fade_out_seconds);
    const int n = static_cast<int>(v.size());
    // A half-cosine fade whose gain reaches exactly 0 on the last sample, so the sound ends
    // without a click. A buffer shorter than the fade is faded from its first sample.
    for (int i = std::max(0, n - fade); i < n; ++i) {
        const double t = double(n - 1 - i) / fade;
        v[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * t);
    }
    // The small floor keeps a silent buffer from dividing by zero. The peak is taken after the
    // fade, and comes out at 0.8 * 32767, about 26214.
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::abs(x));
    std::vector<std::int16_t> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(v[i] / peak * 0.8 * 32767));
    return out;
}

// One blow of the hammer on a brass gong: inharmonic partials dying away,
// led by a short metallic click.
void add_stroke(std::vector<double>& v, int start, Noise& noise) {
    struct Partial {
        double hz, amp, tau;
    };
    static constexpr Partial partials[] = {
        {1180, 1.0, 0.110}, {2605, 0.55, 0.060}, {3420, 0.38, 0.045}, {4870, 0.22, 0.030}, {6230, 0.12, 0.020}};
    // Runs to the end of the buffer and adds to what is there, so a later stroke sounds over the
    // ringing of an earlier one.
    for (int i = start; i < static_cast<int>(v.size()); ++i) {
        const double t = double(i - start) / kSampleRate;
        double x = 0;
        for (const Partial& pt : partials) x += pt.amp * std::exp(-t / pt.tau) * std::sin(2 * std::numbers::pi * pt.hz * t);
        x += 0.5 * noise.next() * std::exp(-t / 0.002);
        v[i] += x;
    }
}

}  // namespace

std::vector<std::int16_t> bell_ring() {
    std::vector<double> v(samples_for(0.140), 0.0);
    Noise noise;
    add_stroke(v, 0, noise);
    // The same noise object carries on, so the second click differs from the first.
    add_stroke(v, samples_for(0.050), noise);
    return to_pcm(std::move(v), 0.035);
}

std::vector<std::int16_t> fuse_crack() {
    std::vector<double> v(samples_for(0.220), 0.0);
    Noise noise;
    double low = 0;
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        const double t = double(i) / kSampleRate;
        const double burst = noise.next();
        // A running average that moves 35% of the way to each new value, which softens the high
        // frequencies.
        low += 0.35 * (burst - low);  // a little darker than white noise
        // Rises from 0 to 1 over 0.8 ms, about 18 samples, so the sound does not start with a
        // jump.
        const double attack = std::min(1.0, t / 0.0008);
        v[i] = attack * (low * std::exp(-t / 0.022) + 0.6 * std::sin(2 * std::numbers::pi * 95 * t) * std::exp(-t / 0.035));
    }
    // The wire's last spatters.
    static constexpr double crackles[] = {0.048, 0.071, 0.103, 0.131, 0.166};
    for (int k = 0; k < 5; ++k) {
        const int start = samples_for(crackles[k]);
        for (int i = start; i < static_cast<int>(v.size()); ++i) {
            const double t = double(i - start) / kSampleRate;
            // Each spatter is weaker than the one before: 0.45, 0.225, 0.15 and so on.
            v[i] += 0.45 / (1 + k) * noise.next() * std::exp(-t / 0.003);
        }
    }
    return to_pcm(std::move(v), 0.040);
}

QByteArray wav_file(const std::vector<std::int16_t>& samples) {
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const quint32 data_bytes = static_cast<quint32>(samples.size() * 2);
    out.append("RIFF", 4);
    // The size leaves out the first 8 bytes of the file. For 3087 samples the data is 6174 bytes,
    // this field 6210 and the whole file 6218.
    u32(36 + data_bytes);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.append("data", 4);
    u32(data_bytes);
    // The cast keeps the bit pattern, so negative samples are written in two's complement.
    for (std::int16_t s : samples) u16(static_cast<quint16>(s));
    return out;
}

}  // namespace ampelora::art
