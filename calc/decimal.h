#pragma once
// The real-number grammar of every field, read once. A text is scanned into
// its decimal form (sign, digits, exponent); each arithmetic converts that
// form its own way: the window's with a 64-bit significand (numtext.h
// parseReal), the command line's exactly, as a fraction (rational.h
// parseExactReal).

#include <cstdint>
#include <string_view>

#include "result.h"

namespace talvero {

// Exponent digits are read until their value reaches kExponentCap; a digit
// after that point is not read and makes the text fail ("1e500" reads,
// "1e5000" fails).
inline constexpr int kExponentCap = 500;

// What a real text says. The value is
// (integerDigits fractionDigits) × 10^(exponent - fractionDigits.size()),
// and, to 19 significant digits, mantissa × 10^mantissaExponent: the first
// 19 significant digits kept exactly (they fit 64 bits), later integer
// digits only scaling, later fraction digits dropped. They could change
// the 64-bit significand's value only within 1e-19 of a rounding boundary,
// far below what that significand itself resolves.
struct DecimalForm {
    std::string_view text;  // the whole text, for a message about it
    bool negative = false;
    std::string_view integerDigits;   // before the '.', possibly empty
    std::string_view fractionDigits;  // after it, possibly empty
    std::int64_t exponent = 0;        // as written after 'e', with its sign
    std::uint64_t mantissa = 0;       // 0 exactly when every digit is 0
    std::int64_t mantissaExponent = 0;
};

// The grammar: leading U+0020 blanks (no other white space), one optional
// '+' or '-' directly before the number, digits with an optional '.' and
// further digits (either run may be empty, but not both together with the
// '.': "." reads as 0), then optionally 'E'/'e', an optional sign and
// exponent digits (which may be missing: "2e" is 2), read up to
// kExponentCap; trailing U+0020 blanks, then the end of the text. Fails
// with "'<text>' ist kein gültiger Gleitkommawert". Linear in the length of
// the text.
[[nodiscard]] Result<DecimalForm> scanReal(std::string_view text);

}  // namespace talvero
