/*
 * Turns typed text into numbers and a number into short text. Both readers trim spaces, check the
 * grammar by hand and then let std::from_chars convert, which ignores the locale; the check comes
 * first because from_chars alone would accept "inf" or stop quietly at trailing characters. Text
 * that does not pass comes back as nullopt.
 */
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

// Strips the space character alone, so a tab stays and gets the entry refused. The result views
// the caller's buffer.
std::string_view without_spaces(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

// Whether a well-formed unsigned decimal lies below 1 in magnitude, judged
// from its digits and exponent alone: an out-of-range value that is tiny
// reads as zero, one that is huge is not a number.
bool below_one(std::string_view s) {
    long long first_digit_exponent = 0;
    bool found = false;
    long long int_digits = 0;
    std::size_t i = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        if (!found && s[i] != '0') {
            found = true;
            first_digit_exponent = -int_digits;  // its power of ten once all digits are counted
        }
        ++int_digits;
    }
    // For "0250" the 2 is met with one digit counted, giving -1; four digits in all add 3, so the
    // exponent is 2.
    if (found) first_digit_exponent += int_digits - 1;
    if (i < s.size() && s[i] == '.') {
        // Counts down from tenths: in ".005" the 5 stands at -3.
        long long place = -1;
        for (++i; i < s.size() && is_digit(s[i]); ++i, --place)
            if (!found && s[i] != '0') {
                found = true;
                first_digit_exponent = place;
            }
    }
    if (!found) return true;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool minus = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // Digits past the cap are dropped, so a very long exponent cannot overflow.
        for (; i < s.size() && is_digit(s[i]); ++i)
            if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
        if (minus) exponent = -exponent;
    }
    // "0.001e-400" gives -3 - 400 = -403, below 1; "1e400" gives 400, not below.
    return first_digit_exponent + exponent < 0;
}

}  // namespace

std::optional<double> read_real_entry(std::string_view text) {
    const std::string_view s = without_spaces(text);

    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissa = i;
    // Digits before the point, after it, or both: "5", "5.", ".5", "0.5".
    std::size_t j = skip_digits(s, i);
    std::size_t digits = j - i;
    if (j < s.size() && s[j] == '.') {
        const std::size_t fraction = j + 1;
        j = skip_digits(s, fraction);
        digits += j - fraction;
    }
    // Catches empty text, a lone sign, "." and "e5".
    if (digits == 0) return std::nullopt;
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
    // from_chars leaves value untouched when out of range, so the zero is returned explicitly:
    // "-1e-400" becomes -0.0, while "1e400" falls through to nullopt.
    if (ec == std::errc::result_out_of_range && below_one(plain)) return negative ? -0.0 : 0.0;
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> read_whole_entry(std::string_view entry) {
    const std::string_view text = without_spaces(entry);
    const std::size_t first_digit = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Refuses empty text and a lone sign, which also makes text[0] valid below.
    if (first_digit == text.size()) return std::nullopt;
    for (std::size_t i = first_digit; i < text.size(); ++i)
        if (!is_digit(text[i])) return std::nullopt;
    // from_chars takes a "-" but no "+".
    const std::string_view number = text[0] == '+' ? text.substr(1) : text;
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The characters are known digits, so range is what can fail: "2147483648" is refused,
    // "-2147483648" fits.
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// 12.3456 becomes "12.35" and 220 becomes "220". to_chars writes no terminator, so the string is
// built from the range.
std::string format_readout4(double x) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 4);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace ampelora
