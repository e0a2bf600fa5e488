/*
 * Writes numbers as text and reads them back. format_real15 lets to_chars do the rounding in
 * scientific form, then takes digits and exponent apart and lays them out again in plain or E
 * notation. The two parsers share the trimming and the plus rule, and accept a text only when
 * from_chars has used all of it.
 */
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ampelora {

namespace {

constexpr int kDigits = 15;

// Above this, rounding to 15 digits would give a text beyond the double
// range that no reader could convert back.
constexpr double kLargestWritable = 1.79769313486231e308;

std::string_view trim_blanks(std::string_view s) {
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A single leading "+" is tolerated; "+-1" and "++1" are not.
bool drop_plus(std::string_view& s) {
    // from_chars takes a minus but no plus, so the plus has to go first. False means the text is
    // refused.
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    return !s.empty() && s.front() != '-' && s.front() != '+';
}

}  // namespace

std::string format_real15(double x) {
    // NaN must be caught here, as both comparisons below are false for it. -0.0 equals 0 and so
    // loses its sign.
    if (std::isnan(x) || x == 0) return "0";
    if (x > kLargestWritable) x = kLargestWritable;
    if (x < -kLargestWritable) x = -kLargestWritable;

    // "-d.dddddddddddddde+XX": correctly rounded digits and the exponent
    // that belongs to them after rounding.
    char buf[40];
    // The precision counts digits after the point, so 14 gives 15 in all. The longest result, 22
    // characters, fits the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, kDigits - 1);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const std::size_t e_pos = sci.find('e');
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    std::string digits;
    digits.reserve(kDigits);
    for (char ch : sci.substr(0, e_pos))
        if (ch != '.') digits.push_back(ch);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The digits without trailing zeros; at least one is left, so digits[0] below exists.
    const int n = static_cast<int>(digits.size());

    std::string out;
    if (negative) out.push_back('-');
    // 0.00012 has digits 12 and exponent -4: "0.", three zeros, "12". 1500 has digits 15 and
    // exponent 3: two zeros are added. 12.5 has digits 125 and exponent 1: the point goes after
    // two digits.
    if (exponent >= -4 && exponent < kDigits) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (n <= exponent + 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out.push_back(digits[0]);
    if (n > 1) {
        out.push_back('.');
        out.append(digits, 1);
    }
    out.push_back('E');
    // format_int writes a minus but no plus, giving "2.5E-7" and "1E20".
    out += format_int(exponent);
    return out;
}

std::string format_int(int v) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::optional<double> parse_file_real(std::string_view text) {
    std::string_view s = trim_blanks(text);
    if (!drop_plus(s) || s.empty()) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The general format also reads "inf" and "nan", hence the isfinite test.
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> parse_file_int(std::string_view text) {
    std::string_view s = trim_blanks(text);
    if (!drop_plus(s) || s.empty()) return std::nullopt;
    int v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // "12.5" stops at the point and is refused; a value too large for int sets ec.
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace ampelora
