#pragma once
// The number forms of experiment files, also used by the resistor label and
// the parameter dialogs. Locale-independent (std::to_chars / std::from_chars).
#include <optional>
#include <string>
#include <string_view>

namespace ampelora {

// Rounded to 15 significant digits; fixed notation for 1e-4 <= |x| < 1e15
// (judged after rounding), otherwise "1.5E-7" / "1E20"; trailing zeros and a
// bare point dropped. Zero and -0.0 give "0". Non-finite values never come
// from editing; NaN gives "0" and the infinities the largest magnitude that
// reads back finite, "1.79769313486231E308" with its sign, so a saved file
// always opens again.
std::string format_real15(double x);

// Decimal integer: "0", "12", "-37".
std::string format_int(int v);

// Every form format_real15 writes, plus a lower-case "e", an exponent sign,
// a leading "+" and surrounding spaces or tabs. Refuses empty text, trailing
// garbage, nan, inf and values outside the double range.
std::optional<double> parse_file_real(std::string_view text);

// Decimal digits with an optional "-" (or "+"), surrounding spaces or tabs
// allowed; refuses anything outside the 32-bit range.
std::optional<int> parse_file_int(std::string_view text);

}  // namespace ampelora
