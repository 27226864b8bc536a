#pragma once
// The number-text rules of Talvero: how the fields are read and how results
// are written. Every rule uses '.' as the decimal separator; nothing here
// looks at the C locale or any other process-wide setting, so the user's
// regional settings can never change a result.

#include <cstdint>
#include <string>
#include <string_view>

#include "chars.h"
#include "decimal.h"
#include "failures.h"
#include "result.h"

namespace talvero {

// Integer conversion.
// Accepts: leading U+0020 blanks (no other white space), one optional '+' or
// '-' directly before the number, then either decimal digits or a
// hexadecimal number ('$', 'x', 'X', '0x' or '0X' and at least one hex
// digit). Nothing may follow, not even a blank. Leading zeros are allowed.
// A decimal value must lie in [-2147483648, 2147483647]; a hexadecimal one
// may be any 32-bit pattern up to FFFFFFFF, read as signed (FFFFFFFF is -1),
// and a '-' before it negates modulo 2^32.
// Fails with "'<text>' ist kein gültiger Integerwert", the whole text as
// given. Linear in the length of the text.
// parseInteger for any text; parseInteger itself reads the common case in
// line and leaves the rest to it.
[[nodiscard]] Result<std::int32_t> parseIntegerInGeneral(std::string_view text);
[[nodiscard]] inline Result<std::int32_t> parseInteger(std::string_view text) {
    // What a field usually holds, one to nine decimal digits and nothing
    // else, is read here at once: it always fits.
    constexpr std::size_t kAlwaysFits = 9;
    if (text.empty() || text.size() > kAlwaysFits) return parseIntegerInGeneral(text);
    std::int32_t value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return parseIntegerInGeneral(text);
        value = value * 10 + (c - '0');
    }
    return value;
}

// The integer conversion, then the range min..max ("'<text>' liegt nicht
// im gültigen Bereich von <min> bis <max>").
[[nodiscard]] inline Result<int> parseIntegerIn(std::string_view text, int min, int max) {
    const auto value = parseInteger(text);
    if (!value) return value.error();
    if (value.value() < min || value.value() > max) return failures::outOfRange(text, min, max);
    return value.value();
}

// Real conversion, stored as a double: the grammar of decimal.h scanReal,
// then realValue.
[[nodiscard]] Result<double> parseReal(std::string_view text);

// The value of a scanned real text, formed with a 64-bit significand; beyond
// that format's range (about 1.19e4932) it fails as the grammar does
// ("'<text>' ist kein gültiger Gleitkommawert"). A value that then does not
// fit a double fails with "Gleitkommaüberlauf"; one too small for a double
// becomes 0 or the nearest tiny double without error.
[[nodiscard]] Result<double> realValue(const DecimalForm& form);

// Fixed formatting with three decimals and at most ten significant digits.
// The rounding (half away from zero) is decided on the value's expansion to
// 18 significant digits, so the double nearest 1.0005 gives "1.000" and the
// one nearest 2.0005 gives "2.001". Below 10^10 (after rounding) the result
// is "[-]<digits>.<3 digits>", places past the tenth significant digit
// written as '0'; a value that rounds to zero is "0.000" without sign. From
// 10^10 on it is "[-]d[.ddddddddd]E<exponent>", trailing zeros dropped and
// the exponent in at least three digits ("1.6E010", "1E100").
// Infinities and NaN, which no calculation produces, give "INF", "-INF" and
// "NAN".
[[nodiscard]] std::string formatFixed(double value);

// formatFixed(value) written to out, which has room for kMaxFixedLength
// characters; returns the end of the text.
char* writeFixed(char* out, double value);
// The longest text formatFixed gives ("-1.797693135E308").
inline constexpr std::size_t kMaxFixedLength = 16;

}  // namespace talvero
