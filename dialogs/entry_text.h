#pragma once
// What the dialogs accept as a number, and the short read-out form the lamp
// dialog shows its rated voltage in.
#include <optional>
#include <string>
#include <string_view>

namespace ampelora {

// Optional spaces, optional sign, digits with an optional "." fraction (or
// a "." and digits alone, as ".5"), an
// optional "E"/"e" exponent with optional sign, optional spaces. Anything
// else (empty text, "nan", "inf", a comma, a value beyond the double range)
// is not a number.
std::optional<double> read_real_entry(std::string_view text);

// Optional spaces, optional sign, decimal digits, optional spaces, within the
// 32-bit range.
std::optional<int> read_whole_entry(std::string_view text);

// Rounded to 4 significant digits; fixed notation for 1e-4 <= |x| < 1e4,
// else "1.5e-05" / "1.235e+04"; trailing zeros dropped.
std::string format_readout4(double x);

}  // namespace ampelora
