#include "extended.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <vector>

#include "binary.h"
#include "wide.h"

namespace talvero {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The x87 format's largest finite values lie below 2^16384.
constexpr std::int32_t kExtendedExponentLimit = 16384;

// Doubles (binary.h): the smallest normal 2^-1022, infinity from 2^1024 on.
constexpr int kDoubleMinExponent = -1022;
constexpr int kDoubleExponentLimit = 1024;
// 2^1024 - 2^970, half an ulp above DBL_MAX, as a significand with bit 63
// at 2^1023.
constexpr std::uint64_t kDoubleOverflowSignificand = ~std::uint64_t{0} << 10;

// Rounds significand (bit 63 set) to nearest, ties to even, given the
// first bit below it (half) and whether any bit below that is set (rest).
Extended rounded(std::uint64_t significand, bool half, bool rest, std::int32_t exponent, bool negative) {
    if (roundsUp(significand, half, rest)) {
        ++significand;
        if (significand == 0) {  // carried out: 2^64
            significand = kTopBit;
            ++exponent;
        }
    }
    return {significand, exponent, negative};
}

// 5^k rounded to 64 bits, from its exact value (least significant limb first).
Extended roundedLimbs(const std::vector<std::uint64_t>& limbs) {
    const std::size_t n = limbs.size();
    const std::uint64_t top = limbs[n - 1];
    const int shift = std::countl_zero(top);
    const auto bitLength = static_cast<std::int32_t>(64 * n) - shift;
    if (n == 1) return {top << shift, bitLength - 64, false};
    const std::uint64_t next = limbs[n - 2];
    const std::uint64_t significand = shift == 0 ? top : (top << shift) | (next >> (64 - shift));
    const std::uint64_t below = next << shift;  // the bits of next not taken, at the top
    const bool rest =
        (below << 1) != 0 || std::any_of(limbs.begin(), limbs.end() - 2, [](std::uint64_t l) { return l != 0; });
    return rounded(significand, (below & kTopBit) != 0, rest, bitLength - 64, false);
}

// 10^k = 5^k × 2^k; 5^27 < 2^63, so up to 10^27 the powers are exact.
constexpr int kExactPowers = 28;

constexpr std::array<Extended, kExactPowers> kExactPowersOfTen = [] {
    std::array<Extended, kExactPowers> powers{};
    std::uint64_t five = 1;
    for (int k = 0; k < kExactPowers; ++k) {
        powers[static_cast<std::size_t>(k)] = Extended::fromInteger(five);
        powers[static_cast<std::size_t>(k)].exponent += k;
        five *= 5;
    }
    return powers;
}();

// Their significands' reciprocals, for dividing by them.
constexpr std::array<std::uint64_t, kExactPowers> kExactPowersOfTenInverses = [] {
    std::array<std::uint64_t, kExactPowers> inverses{};
    for (std::size_t k = 0; k < inverses.size(); ++k) inverses[k] = wide::reciprocal(kExactPowersOfTen[k].significand);
    return inverses;
}();

// Every power up to the range's end, each rounded once from the exact
// integer. Built on first use (about a millisecond).
const std::array<Extended, kMaxPowerOfTen + 1>& allPowersOfTen() {
    static const auto powers = [] {
        std::array<Extended, kMaxPowerOfTen + 1> table{};
        std::vector<std::uint64_t> five{1};
        for (int k = 0; k <= kMaxPowerOfTen; ++k) {
            Extended power = roundedLimbs(five);
            power.exponent += k;
            table[static_cast<std::size_t>(k)] = power;
            std::uint64_t carry = 0;
            for (auto& limb : five) {
                const auto product = wide::multiply(limb, 5);
                limb = product.low + carry;
                carry = product.high + (limb < carry ? 1 : 0);
            }
            if (carry != 0) five.push_back(carry);
        }
        return table;
    }();
    return powers;
}

bool beyondExtendedRange(Extended value) { return !value.isZero() && value.exponent + 63 >= kExtendedExponentLimit; }

}  // namespace

Extended Extended::fromDouble(double value) {
    assert(std::isfinite(value));
    const DoubleFields fields = decodeDouble(value);
    Extended result = fromInteger(fields.significand);
    if (!result.isZero()) result.exponent += fields.exponent;
    result.negative = fields.negative;
    return result;
}

Extended multiply(Extended a, Extended b) {
    const bool negative = a.negative != b.negative;
    if (a.isZero() || b.isZero()) return {0, 0, negative};
    const auto product = wide::multiply(a.significand, b.significand);  // 2^126 <= product < 2^128
    const std::int32_t exponent = a.exponent + b.exponent;
    if ((product.high & kTopBit) != 0)
        return rounded(product.high, (product.low & kTopBit) != 0, (product.low << 1) != 0, exponent + 64, negative);
    return rounded((product.high << 1) | (product.low >> 63), ((product.low >> 62) & 1) != 0, (product.low << 2) != 0,
                   exponent + 63, negative);
}

namespace {

// a ÷ b, inverse being b's significand's reciprocal.
Extended divide(Extended a, Extended b, std::uint64_t inverse) {
    const bool negative = a.negative != b.negative;
    if (a.isZero()) return {0, 0, negative};
    // The quotient of the significands scaled into [2^63, 2^64): by 2^63
    // when a's is the larger, else by 2^64.
    const bool larger = a.significand >= b.significand;
    const auto qr = larger ? wide::divide(a.significand >> 1, a.significand << 63, b.significand, inverse)
                           : wide::divide(a.significand, 0, b.significand, inverse);
    const std::int32_t exponent = a.exponent - b.exponent - (larger ? 63 : 64);
    // The remainder against half the divisor: below, exactly half, above.
    const std::uint64_t complement = b.significand - qr.remainder;
    return rounded(qr.quotient, qr.remainder >= complement, qr.remainder != complement, exponent, negative);
}

}  // namespace

Extended divide(Extended a, Extended b) {
    assert(!b.isZero());
    return divide(a, b, wide::reciprocal(b.significand));
}

Extended powerOfTen(int power) {
    assert(power >= 0 && power <= kMaxPowerOfTen);
    if (power < kExactPowers) return kExactPowersOfTen[static_cast<std::size_t>(power)];
    return allPowersOfTen()[static_cast<std::size_t>(power)];
}

std::optional<Extended> decimalValue(std::uint64_t digits, std::int64_t exponent) {
    const Extended value = Extended::fromInteger(digits);
    if (value.isZero() || exponent == 0) return value;
    const std::int64_t power = exponent < 0 ? -exponent : exponent;
    if (power > kMaxPowerOfTen) {
        if (exponent > 0) return std::nullopt;
        return Extended{};  // divided by a power beyond the range
    }
    const Extended scale = powerOfTen(static_cast<int>(power));
    Extended result;
    if (exponent > 0) {
        result = multiply(value, scale);
    } else if (power < kExactPowers) {
        result = divide(value, scale, kExactPowersOfTenInverses[static_cast<std::size_t>(power)]);
    } else {
        result = divide(value, scale);
    }
    if (beyondExtendedRange(result)) return std::nullopt;
    return result;
}

bool overflowsDouble(Extended value) {
    if (value.isZero()) return false;
    const std::int32_t top = value.exponent + 63;  // the power of two of bit 63
    return top >= kDoubleExponentLimit ||
           (top == kDoubleExponentLimit - 1 && value.significand >= kDoubleOverflowSignificand);
}

double toDouble(Extended value) {
    assert(!overflowsDouble(value));
    const std::uint64_t sign = value.negative ? kTopBit : 0;
    if (value.isZero()) return std::bit_cast<double>(sign);
    const std::int32_t top = value.exponent + 63;
    if (top >= kDoubleMinExponent) {
        // Normal: keep 53 of the 64 bits.
        constexpr int cut = 63 - kDoubleFractionBits;
        std::uint64_t kept = value.significand >> cut;
        std::int32_t power = top;
        if (roundsUpAfterShift(value.significand, cut)) {
            ++kept;
            if (kept >> (kDoubleFractionBits + 1) != 0) {  // carried out: 2^53
                kept >>= 1;
                ++power;
            }
        }
        const auto fraction = kept & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
        const int biasedExponent = power + kDoubleExponentBias;
        const auto biased = static_cast<std::uint64_t>(biasedExponent);
        return std::bit_cast<double>(sign | (biased << kDoubleFractionBits) | fraction);
    }
    // Subnormal: a whole number of 2^-1074. A carry into 2^-1022 gives the
    // smallest normal's bits, as it should.
    const std::int32_t shift = kDoubleSubnormalExponent - value.exponent;  // > 11
    if (shift > 64) return std::bit_cast<double>(sign);                    // below half of 2^-1074
    const std::uint64_t units = shift == 64 ? 0 : value.significand >> shift;
    return std::bit_cast<double>(sign | (units + (roundsUpAfterShift(value.significand, shift) ? 1 : 0)));
}

}  // namespace talvero
