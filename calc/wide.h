#pragma once
// The few 128-bit integer operations the 64-bit-significand arithmetic
// needs. This is the only place that uses unsigned __int128 (GCC, Clang);
// a compiler without it supplies these functions from two 64-bit halves
// and nothing else changes.

#include <cstdint>

#include "binary.h"

namespace talvero::wide {

// A 128-bit unsigned integer as its two halves.
struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// a × b, exactly.
[[nodiscard]] inline U128 multiply(std::uint64_t a, std::uint64_t b) {
    const auto product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// (high · 2^64 + low) ÷ divisor. Precondition: high < divisor, so the
// quotient fits 64 bits.
[[nodiscard]] inline QuotientRemainder divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const auto dividend = (static_cast<unsigned __int128>(high) << 64) | low;
    return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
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
