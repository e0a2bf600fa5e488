#include "dialogs/entry_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace ampelora {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view s, std::size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

}  // namespace

std::optional<double> read_real_entry(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::string_view s = text.substr(b, e - b);

    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissa = i;
    std::size_t j = skip_digits(s, i);
    if (j == i) return std::nullopt;
    if (j < s.size() && s[j] == '.') j = skip_digits(s, j + 1);
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        const std::size_t exp_digits = skip_digits(s, k);
        if (exp_digits == k) return std::nullopt;
        j = exp_digits;
    }
    if (j != s.size()) return std::nullopt;

    // from_chars takes neither a leading "+" nor an exponent "+"; drop them.
    std::string plain;
    plain.reserve(s.size());
    for (std::size_t k = mantissa; k < s.size(); ++k)
        if (s[k] != '+') plain.push_back(s[k]);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size()) {
        // Underflow reads as zero, as the entry means a tiny number.
        if (ec == std::errc::result_out_of_range && std::fabs(value) < 1) return negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> read_whole_entry(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    else if (i < text.size() && text[i] == '-' && text.size() > 1 && is_digit(text[1])) {
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
    if (i == text.size() || !is_digit(text[i])) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string format_readout4(double x) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 4);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace ampelora
