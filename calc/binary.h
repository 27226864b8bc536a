#pragma once
// What the conversions between texts, doubles and the 64-bit-significand
// arithmetic share: a double's fields, and the one rounding rule.

#include <bit>
#include <cstdint>

namespace talvero {

// Doubles: 52 stored fraction bits below the implicit leading one, the
// exponent biased by 1023; a biased exponent of 0 holds zero and the
// subnormals, whole numbers of 2^-1074.
inline constexpr int kDoubleFractionBits = 52;
inline constexpr int kDoubleExponentBias = 1023;
inline constexpr int kDoubleSubnormalExponent = -1074;

// A finite double as (-1)^negative × significand × 2^exponent, the
// significand below 2^53 (below 2^52 for zero and the subnormals).
struct DoubleFields {
    std::uint64_t significand = 0;
    int exponent = 0;
    bool negative = false;
};

// Precondition: value is finite.
[[nodiscard]] constexpr DoubleFields decodeDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
    if (biased == 0) return {fraction, kDoubleSubnormalExponent, negative};
    return {fraction | (std::uint64_t{1} << kDoubleFractionBits), biased - kDoubleExponentBias - kDoubleFractionBits,
            negative};
}

// Rounding to nearest, ties to even, of a value cut down to the bits kept:
// whether kept goes up by one, given the first bit cut off (half) and
// whether any bit below that one is set (sticky).
[[nodiscard]] constexpr bool roundsUp(std::uint64_t kept, bool half, bool sticky) {
    return half && (sticky || (kept & 1) != 0);
}

// The same for value >> shift: whether the bits shifted out round it up.
// Precondition: 0 < shift <= 64.
[[nodiscard]] constexpr bool roundsUpAfterShift(std::uint64_t value, int shift) {
    const std::uint64_t kept = shift == 64 ? 0 : value >> shift;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return roundsUp(kept, (value & half) != 0, (value & (half - 1)) != 0);
}

}  // namespace talvero
