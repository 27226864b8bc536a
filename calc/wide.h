#pragma once
// The few 128-bit integer operations the 64-bit-significand arithmetic
// needs. They are the core's only use of unsigned __int128, an extension
// of GCC and Clang that the core therefore requires: there is no version
// without it. The tests and the fuzz targets use it as well, in the exact
// models they check the core against.

#include <array>
#include <cstdint>

#include "binary.h"

namespace talvero::wide {

// A 128-bit unsigned integer as its two halves.
struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// a × b, exactly.
[[nodiscard]] constexpr U128 multiply(std::uint64_t a, std::uint64_t b) {
    const auto product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// The first 11 bits of a divisor's reciprocal from its top 9 bits d (256
// to 511): floor((2^19 - 3 · 2^8) / d).
inline constexpr auto kReciprocalSeeds = [] {
    std::array<std::uint16_t, 256> seeds{};
    for (std::uint32_t d = 256; d < 512; ++d) seeds[d - 256] = static_cast<std::uint16_t>(((1U << 19) - 3 * 256) / d);
    return seeds;
}();

// floor((2^128 - 1) / divisor) - 2^64, by Newton steps from the seed
// (Möller and Granlund, "Improved division by invariant integers", 2011,
// algorithm 2). Precondition: divisor >= 2^63.
[[nodiscard]] constexpr std::uint64_t reciprocal(std::uint64_t divisor) {
    const std::uint64_t d0 = divisor & 1;
    const std::uint64_t d40 = (divisor >> 24) + 1;
    const std::uint64_t d63 = (divisor >> 1) + d0;
    const std::uint64_t v0 = kReciprocalSeeds[(divisor >> 55) - 256];
    const std::uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
    const std::uint64_t v2 = (v1 << 13) + ((v1 * ((std::uint64_t{1} << 60) - v1 * d40)) >> 47);
    const std::uint64_t e = ((v2 >> 1) & (0 - d0)) - v2 * d63;  // 2^96 - v2·d63 + floor(v2/2)·d0, mod 2^64
    const std::uint64_t v3 = (v2 << 31) + (multiply(v2, e).high >> 1);
    // v3 - floor((v3 + 2^64 + 1) · divisor / 2^64), mod 2^64.
    const U128 p = multiply(v3, divisor);
    const std::uint64_t low = p.low + divisor;
    return v3 - (p.high + divisor + (low < divisor ? 1 : 0));
}

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// (high · 2^64 + low) ÷ divisor, with multiplications only (their algorithm
// 4): a CPU's 128-bit division takes up to a hundred cycles. inverse is
// reciprocal(divisor). Preconditions: divisor >= 2^63 and high < divisor,
// so the quotient fits 64 bits.
[[nodiscard]] constexpr QuotientRemainder divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                                 std::uint64_t inverse) {
    U128 q = multiply(inverse, high);
    q.low += low;
    q.high += high + 1 + (q.low < low ? 1 : 0);
    std::uint64_t remainder = low - q.high * divisor;
    if (remainder > q.low) {  // one too many
        --q.high;
        remainder += divisor;
    }
    if (remainder >= divisor) {  // one too few, rarely
        ++q.high;
        remainder -= divisor;
    }
    return {q.high, remainder};
}

[[nodiscard]] constexpr QuotientRemainder divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    return divide(high, low, divisor, reciprocal(divisor));
}

// value ÷ 2^shift rounded to nearest, ties to even. Preconditions:
// 0 < shift < 128, and the result fits 64 bits.
[[nodiscard]] inline std::uint64_t shiftRightToNearestEven(U128 value, int shift) {
    const auto v = (static_cast<unsigned __int128>(value.high) << 64) | value.low;
    const auto one = static_cast<unsigned __int128>(1);
    const auto quotient = static_cast<std::uint64_t>(v >> shift);
    const auto half = one << (shift - 1);
    return quotient + (roundsUp(quotient, (v & half) != 0, (v & (half - 1)) != 0) ? 1 : 0);
}

}  // namespace talvero::wide
