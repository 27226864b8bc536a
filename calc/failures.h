#pragma once
// Every message a calculation can end in, each written here once. They are
// the window's (German, as the error box shows them, without the full stop
// the box adds); the command line's exact answers fail with the same ones.

#include <string>
#include <string_view>

#include "result.h"

namespace talvero::failures {

// The floating-point errors of the arithmetic.
inline constexpr std::string_view kOverflow = "Gleitkommaüberlauf";
inline constexpr std::string_view kUnderflow = "Gleitkommaunterlauf";
inline constexpr std::string_view kDivisionByZero = "Gleitkommadivision durch Null";
inline constexpr std::string_view kInvalidOperation = "Ungültige Gleitkommaoperation";

[[nodiscard]] inline Error overflow() { return Error{std::string(kOverflow)}; }
[[nodiscard]] inline Error underflow() { return Error{std::string(kUnderflow)}; }
// a ÷ 0: 0 ÷ 0 is an invalid operation, anything else a division by zero.
[[nodiscard]] inline Error divisionByZero(bool dividendIsZero) {
    return Error{std::string(dividendIsZero ? kInvalidOperation : kDivisionByZero)};
}

// A field's text that does not read, quoted whole.
[[nodiscard]] inline Error notAnInteger(std::string_view text) {
    return quotedError(text, " ist kein gültiger Integerwert");
}
[[nodiscard]] inline Error notAReal(std::string_view text) {
    return quotedError(text, " ist kein gültiger Gleitkommawert");
}
[[nodiscard]] inline Error outOfRange(std::string_view text, int min, int max) {
    std::string tail = " liegt nicht im gültigen Bereich von ";
    tail += std::to_string(min);
    tail += " bis ";
    tail += std::to_string(max);
    return quotedError(text, tail);
}
[[nodiscard]] inline Error notAMicrosteppingFactor(std::string_view text) {
    return quotedError(text, " ist kein gültiger Microstepping-Faktor");
}
[[nodiscard]] inline Error notABeltProfile(std::string_view text) {
    return quotedError(text, " ist kein gültiges Riemenprofil");
}
[[nodiscard]] inline Error notARatio(std::string_view text) {
    return quotedError(text, " ist kein gültiges Übersetzungsverhältnis");
}
[[nodiscard]] inline Error notACalibration(std::string_view text) {
    return quotedError(text, " ist keine gültige Kalibrierung");
}

}  // namespace talvero::failures
