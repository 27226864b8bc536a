#pragma once
// The arithmetic of a calculation: binary floating point with a 64-bit
// significand, each operation rounded to nearest with ties to even. The
// results users compare against were made in the x87 extended format, so
// this reproduces that format's rounding exactly, on any CPU and with any
// C library. The exponent is not bounded here; the range checks the
// rules ask for are separate functions.

#include <bit>
#include <cstdint>
#include <optional>

namespace talvero {

struct Extended {
    std::uint64_t significand = 0;  // 0 for zero, otherwise bit 63 is set
    std::int32_t exponent = 0;      // the value is significand × 2^exponent
    bool negative = false;

    [[nodiscard]] constexpr bool isZero() const { return significand == 0; }

    // Exact.
    [[nodiscard]] static constexpr Extended fromInteger(std::uint64_t value) {
        if (value == 0) return {};
        const int shift = std::countl_zero(value);
        return {value << shift, -shift, false};
    }
    // Exact; subnormal doubles included. Precondition: finite.
    [[nodiscard]] static Extended fromDouble(double value);
};

// a × b and a ÷ b, rounded to 64 bits. Precondition for divide: b ≠ 0.
[[nodiscard]] Extended multiply(Extended a, Extended b);
[[nodiscard]] Extended divide(Extended a, Extended b);

// The largest power of ten within the extended range (about 1.19e4932).
inline constexpr int kMaxPowerOfTen = 4932;

// The value of a real text: digits × 10^exponent, formed as the x87 format
// does: 10^|exponent| rounded to 64 bits, then one multiplication (or for a
// negative exponent one division), rounded again. Empty when the power or
// the result lies beyond the extended range; a power beyond the range
// divides to zero.
[[nodiscard]] std::optional<Extended> decimalValue(std::uint64_t digits, std::int64_t exponent);

// 10^power rounded to 64 bits. Precondition: 0 <= power <= kMaxPowerOfTen.
[[nodiscard]] Extended powerOfTen(int power);

// True when the value, stored as a double, would become infinite: from
// half an ulp above DBL_MAX on (that tie goes to the even neighbour,
// infinity).
[[nodiscard]] bool overflowsDouble(Extended value);

// Rounded to a double, nearest with ties to even, tiny values to
// subnormals or zero: the x87 store. Precondition: !overflowsDouble(value).
[[nodiscard]] double toDouble(Extended value);

}  // namespace talvero
