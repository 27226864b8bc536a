#pragma once
// A number as a firmware keeps it: the binary floating-point number
// nearest the exact value, and the shortest decimal that the firmware's
// own reading of a number turns into that binary number. A line written
// so carries every digit the firmware can hold and none it throws away.

#include <string>
#include <string_view>

#include "rational.h"
#include "result.h"

namespace talvero {

// How a firmware reads a number into what it keeps.
enum class NumberReading {
    Float,   // correctly rounded to a 32-bit float (strtof)
    Double,  // correctly rounded to a 64-bit double (Python's float, strtod)
    Grbl,    // GRBL's read_float into a 32-bit float (grblReadFloat)
};

// GRBL 1.1's read_float, step by step: an optional sign; digits with at
// most one '.', of which the first eight (leading zeros included) go into
// a 32-bit integer and further ones are dropped (one before the point
// still counts as a power of ten); the integer converted to a float, then
// scaled in float by 0.01 per two places and 0.1 for a last one, or by 10
// per power up. An AVR computes every step in float (double is float
// there); a build where double is 64 bits multiplies by the double
// constants and rounds each product to float: wideConstants chooses that.
// Reading stops at the first character that is neither; 0 for no digit.
[[nodiscard]] float grblReadFloat(std::string_view text, bool wideConstants = false);

// The exact value of a double (and so of a float).
[[nodiscard]] Rational exactValue(double value);

struct HeldNumber {
    std::string text;  // the decimal to write
    Rational held;     // exactly what the firmware keeps of it
};

// The shortest decimal, in plain notation (no exponent), that the reading
// turns into the binary number nearest x (rounded half to even). For
// Float and Double that is the shortest round-trip decimal. GRBL's
// reading drops digits past the eighth and scales inexactly: its decimal
// is the shortest of at most eight digits that both an AVR's and a 64-bit
// build's read_float turn into that float; where none does, the one whose
// AVR reading lies nearest x. Fails with "Gleitkommaüberlauf" when x lies
// beyond the format's largest number, and with "Gleitkommaunterlauf" when
// all the firmware could hold of it is 0 (a number nearer 0 than to the
// smallest float or double, or one GRBL's eight digits cannot write);
// zero itself is "0".
[[nodiscard]] Result<HeldNumber> shortestHeld(const Rational& x, NumberReading reading);

}  // namespace talvero
