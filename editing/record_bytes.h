#pragma once
// One record's stored fields (those an experiment file holds) as compact
// bytes, exact to the bit: reals keep their sign of zero and every digit.
// The undo history keeps records this way, and the clipboard carries them.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files/experiment_layout.h"

namespace ampelora {

class ByteSink {
public:
    explicit ByteSink(std::string& out) : out_(out) {}
    bool good() const { return true; }
    void text(const std::string& s) {
        integer(static_cast<int>(s.size()));
        out_ += s;
    }
    void integer(int v) { put(static_cast<std::uint32_t>(v)); }
    void id(int v) { integer(v); }
    void point_count(int n) { integer(std::clamp(n, 0, kMaxWirePoints)); }
    void real(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(static_cast<std::uint32_t>(bits));
        put(static_cast<std::uint32_t>(bits >> 32));
    }

private:
    void put(std::uint32_t v) {
        for (int k = 0; k < 4; ++k) out_ += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    std::string& out_;
};

// The first failure sticks; `done()` is true when every byte was used.
class ByteSource {
public:
    explicit ByteSource(std::string_view bytes) : rest_(bytes) {}
    bool good() const { return good_; }
    bool done() const { return good_ && rest_.empty(); }
    void text(std::string& s) {
        int n = 0;
        integer(n);
        if (!good_ || n < 0 || static_cast<std::size_t>(n) > rest_.size()) {
            good_ = false;
            return;
        }
        s.assign(rest_.substr(0, static_cast<std::size_t>(n)));
        rest_.remove_prefix(static_cast<std::size_t>(n));
    }
    void integer(int& v) {
        std::uint32_t u = 0;
        if (take(u)) v = static_cast<int>(u);
    }
    void id(int& v) { integer(v); }
    void point_count(int& n) {
        integer(n);
        if (n < 0 || n > kMaxWirePoints) good_ = false;
    }
    void real(double& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!take(lo) || !take(hi)) return;
        const std::uint64_t bits = lo | (static_cast<std::uint64_t>(hi) << 32);
        std::memcpy(&v, &bits, sizeof v);
    }

private:
    bool take(std::uint32_t& v) {
        if (!good_ || rest_.size() < 4) {
            good_ = false;
            return false;
        }
        v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[k])) << (8 * k);
        rest_.remove_prefix(4);
        return true;
    }
    std::string_view rest_;
    bool good_ = true;
};

template <class Record>
std::string record_bytes(const Record& r) {
    std::string out;
    ByteSink sink(out);
    record_fields(sink, r);
    return out;
}

// Writes the stored fields over `r`; the others (fixed offsets, the
// solver's read-out) keep what `r` held. False when the bytes are not one
// whole record of this type.
template <class Record>
bool read_record_bytes(std::string_view bytes, Record& r) {
    Record copy = r;
    ByteSource source(bytes);
    record_fields(source, copy);
    if (!source.done()) return false;
    r = std::move(copy);
    return true;
}

}  // namespace ampelora
