/*
 * Converts text between UTF-8 and GBK, writing a replacement where the input cannot be converted.
 * Each call opens its own converter and closes it on return. Towards GBK, runs of ASCII are copied
 * straight across and other characters are converted one by one; towards UTF-8 the whole text goes
 * through in one run.
 */
#include "model/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace ampelora {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        // iconv_open reports failure as -1, which is no descriptor to close.
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; an input byte that cannot be converted is skipped and
    // `replacement` written in its place.
    std::string run(std::string_view in, std::string_view replacement, std::size_t skip_bytes) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        char buffer[256];
        while (src_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1)) continue;
            // A full buffer is no error: iconv has already moved src past what it converted, so
            // the next turn carries on from there.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: an invalid or truncated sequence.
            out.append(replacement);
            const std::size_t step = skip_bytes < src_left ? skip_bytes : src_left;
            src += step;
            src_left -= step;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte counts as one, so the caller's position still advances.
    return 1;
}

}  // namespace

std::string utf8_to_gbk(std::string_view utf8) {
    Converter c("GBK", "UTF-8");
    std::string out;
    // Skip whole UTF-8 characters that GBK lacks.
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t end = pos;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
        if (end == pos) {
            const std::size_t len = utf8_sequence_length(static_cast<unsigned char>(utf8[pos]));
            // substr stops at the end of the text, so a character cut short there still gives a
            // single "?".
            const std::string_view ch = utf8.substr(pos, len);
            out += c.run(ch, "?", ch.size());
            pos += ch.size();
        } else {
            out.append(utf8.substr(pos, end - pos));
            pos = end;
        }
    }
    return out;
}

std::string gbk_to_utf8(std::string_view gbk) {
    Converter c("UTF-8", "GBK");
    return c.run(gbk, "\xEF\xBF\xBD", 1);
}

}  // namespace ampelora
