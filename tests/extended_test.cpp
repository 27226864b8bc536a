// The 64-bit-significand arithmetic at its hard cases: ties at the 64th
// bit, the double rounding at the 53rd, subnormal results, the overflow
// edges of a double and of the extended range, texts of more than 19
// digits and the exponent cap. Every expected value was worked out with
// exact rational arithmetic.

#include "extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "numtext.h"
#include "wide.h"

using talvero::Extended;

namespace {

// digits × 10^exponent as the 64-bit value it is formed into.
struct Scaled {
    std::uint64_t digits;
    std::int64_t exponent;
    std::optional<Extended> value;  // empty: beyond the extended range
};

std::ostream& operator<<(std::ostream& os, const Scaled& s) { return os << s.digits << "e" << s.exponent; }

class DecimalValue : public testing::TestWithParam<Scaled> {};

TEST_P(DecimalValue, RoundsEachStepOnce) {
    const auto got = talvero::decimalValue(GetParam().digits, GetParam().exponent);
    const auto& want = GetParam().value;
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!want) return;
    EXPECT_EQ(got->significand, want->significand);
    EXPECT_EQ(got->exponent, want->exponent);
}

constexpr Extended bits(std::uint64_t significand, std::int32_t exponent) { return {significand, exponent, false}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DecimalValue, testing::Values(
    // exactly half-way between two 64-bit values: to the even one, down and up
    Scaled{3689348814741910325u, 1, bits(0x8000000000000004u, 2)},
    Scaled{3689348814741910327u, 1, bits(0x800000000000000Au, 2)},
    // products just below a power of two that round up to 2^64 and carry into
    // the next exponent: by an exact power and by a rounded one
    Scaled{5902958103587056517u, 2, bits(0x8000000000000000u, 6)},
    Scaled{9134385233318143239u, 28, bits(0x8000000000000000u, 93)},
    // 64-bit results that land exactly half-way between two doubles
    Scaled{8095122211252894773u, -19, bits(0xCF3C316372084400u, -64)},
    Scaled{8311375363670111211u, 4, bits(0x8CCCD84B88522400u, 13)},
    // 10^43 rounded once from the exact integer (glibc's powl is one unit off here)
    Scaled{8674, 43, bits(0xF318E5DF9CEE2400u, 92)},
    // the largest value within the extended range, and the next text beyond it
    Scaled{1189731495357231765u, 4914, bits(0xFFFFFFFFFFFFFFFFu, 16320)},
    Scaled{1189731495357231766u, 4914, std::nullopt},
    Scaled{1, 4932, bits(0xD72CB2A95C7EF6CDu, 16320)},
    Scaled{1, 4933, std::nullopt},
    // a power beyond the range divides to zero
    Scaled{1, -4932, bits(0x98491F23CA4D5FC1u, -16447)},
    Scaled{1, -4933, Extended{}},
    Scaled{9999999999999999999u, -6000, Extended{}},
    // Powers whose rounding is decided by bits below the half bit: by the
    // rest of the second limb of 5^k (10^30, 10^34, 10^46, 10^48) and by
    // limbs further down (10^193, 10^331, 10^4879).
    Scaled{1, 30, bits(0xC9F2C9CD04674EDFu, 36)},
    Scaled{1, 34, bits(0xF684DF56C3E01BC7u, 49)},
    Scaled{1, 46, bits(0xE0352F62A19E306Fu, 89)},
    Scaled{1, 48, bits(0xAF298D050E4395D7u, 96)},
    Scaled{1, 193, bits(0x8C469AB843B89563u, 578)},
    Scaled{1, 331, bits(0xBC789925624C5FE1u, 1036)},
    Scaled{1, 4879, bits(0xCE18A89F9BFBF08Du, 16144)},
    // Products whose top bit is set, the half bit too and more below it:
    // rounded up from an even significand.
    Scaled{17090863447481117155u, 7, bits(0x8D5F4FA3C3C6C9C7u, 24)},
    Scaled{4386542788665436019u, 16, bits(0x872BB89D52EF457Fu, 52)},
    // Odd 64-bit digits divided by a power of the smaller significand: the
    // dividend's lowest bit counts.
    Scaled{15213405763573188213u, -33, bits(0x8907B9AEFB71C95Au, -109)},
    Scaled{15551950608844012517u, -4, bits(0xB0CE22252276280Eu, -13)}));
// clang-format on

// A text and what the real conversion makes of it: a double, or a message.
struct Hard {
    std::string text;
    std::variant<double, std::string> want;
};

std::ostream& operator<<(std::ostream& os, const Hard& h) { return os << "'" << h.text << "'"; }

class RealHardCases : public testing::TestWithParam<Hard> {};

TEST_P(RealHardCases, Reads) {
    const auto got = talvero::parseReal(GetParam().text);
    if (const auto* value = std::get_if<double>(&GetParam().want)) {
        ASSERT_TRUE(got.ok()) << got.error().message;
        EXPECT_EQ(got.value(), *value);
        EXPECT_EQ(std::signbit(got.value()), std::signbit(*value));
    } else {
        ASSERT_FALSE(got.ok());
        const auto& message = std::get<std::string>(GetParam().want);
        EXPECT_EQ(got.error().message,
                  message == "text" ? "'" + GetParam().text + "' ist kein gültiger Gleitkommawert" : message);
    }
}

const std::string kOverflow = "Gleitkommaüberlauf";
const std::string kNotReal = "text";  // the conversion message with the whole text

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RealHardCases, testing::Values(
    // double rounding at the 53rd bit: once rounded these would give the odd neighbour
    Hard{"0.8095122211252894773", 0x1.9e7862c6e4108p-1},
    Hard{"8311375363670111211e4", 0x1.1999b09710a44p+76},
    Hard{"3263136191329502193e12", 0x1.497e17f2de356p+101},
    Hard{"1972953713368888361e-326", 0x0.e2fe3413d5338p-1022},
    Hard{"1800062572924317733e-326", 0x0.cf19f884058d2p-1022},
    // the 64-bit rounding carries into the next power of two
    Hard{"5.902958103587056517e20", 0x1p+69},
    Hard{"9134385233318143239e28", 0x1p+156},
    // subnormal results and the smallest normal
    Hard{"4.9406564584124654e-324", 0x0.0000000000001p-1022},
    Hard{"2.4703282292062328e-324", 0x0.0000000000001p-1022},
    Hard{"2.4703282292062327e-324", 0.0},
    Hard{"-2.4703282292062327e-324", -0.0},
    Hard{"1e-323", 0x0.0000000000002p-1022},
    Hard{"1.5e-323", 0x0.0000000000003p-1022},
    Hard{"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
    Hard{"2.2250738585072012e-308", 0x1p-1022},
    // the overflow edge of a double: the 64-bit value against DBL_MAX + half an ulp
    Hard{"1797693134862315807e290", DBL_MAX},
    Hard{"1797693134862315808e290", kOverflow},
    Hard{"-1.7976931348623158e308", -DBL_MAX},
    Hard{"1.8e308", kOverflow},
    // the edge of the extended range
    Hard{"1189731495357231765e4914", kOverflow},
    Hard{"1189731495357231766e4914", kNotReal},
    Hard{"1.18973149535723176e4932", kOverflow},
    Hard{"1.18973149535723177e4932", kNotReal},
    Hard{"0.1e4933", kOverflow},
    Hard{"1e4933", kNotReal},
    Hard{"1e-4932", 0.0},
    Hard{"1e-4933", 0.0},
    Hard{"-1e-4999", -0.0},
    // more than 19 digits: the 20th only scales (read fully this would be ...088p+93)
    Hard{"12294106751171636279e9", 0x1.3dcb92f35b087p+93},
    Hard{"12345678901234567890123", 0x1.4ea15b273b38ap+73},
    Hard{"0.12345678901234567890123e23", 0x1.4ea15b273b38ap+73},
    // 10^43 rounded once, not as powl gives it
    Hard{"8674e43", 0x1.e631cbbf39dc4p+155},
    // the exponent cap: digits are read until the value reaches 500
    Hard{"1e4999", kNotReal},
    Hard{"1e49999", kNotReal},
    Hard{"0e4999", 0.0},
    Hard{"1e-0004999", 0.0},
    Hard{"1e0000000000000000000000000000000000000308", 1e308}));
// clang-format on

// n ÷ divisor and its store to a double.
struct Quotient {
    std::uint32_t n;
    double divisor;
    std::optional<double> want;  // empty: overflows a double
};

std::ostream& operator<<(std::ostream& os, const Quotient& q) {
    return os << q.n << " / " << std::hexfloat << q.divisor;
}

class Quotients : public testing::TestWithParam<Quotient> {};

TEST_P(Quotients, RoundTwiceLikeTheStore) {
    const auto q = talvero::divide(Extended::fromInteger(GetParam().n), Extended::fromDouble(GetParam().divisor));
    ASSERT_EQ(talvero::overflowsDouble(q), !GetParam().want.has_value());
    if (GetParam().want) {
        EXPECT_EQ(talvero::toDouble(q), *GetParam().want);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Quotients, testing::Values(
    Quotient{1600, 48.0, 0x1.0aaaaaaaaaaabp+5},
    Quotient{16341073, 0x1.79d2ce5b7cb59p+2, 0x1.51e51a462ba18p+21},  // 53-bit tie after the 64-bit rounding
    Quotient{4434402, 0x1.8b68fb6f5d396p+34, 0x1.5e75877b50adep-13},
    Quotient{1600, -1.25, -1280.0},
    Quotient{0, -1.25, -0.0},
    Quotient{1, 0x0.4000000000001p-1022, 0x1.ffffffffffff8p+1023},  // just within
    Quotient{1, 0x0.4p-1022, std::nullopt},                          // 2^1024
    Quotient{1600, 0x0.0000000000001p-1022, std::nullopt},
    Quotient{1, 0x1p+1023, 0x0.8p-1022},                // subnormal results
    Quotient{1, 0x1.8p+1023, 0x0.5555555555555p-1022},
    Quotient{3, 0x1.ffffffffffffep+1022, 0x1.8000000000002p-1022}));
// clang-format on

// The store of a 64-bit value to a double, at its rounding boundaries.
struct Store {
    Extended value;
    double want;
};

std::ostream& operator<<(std::ostream& os, const Store& s) {
    return os << std::hex << s.value.significand << std::dec << "p" << s.value.exponent;
}

class Stores : public testing::TestWithParam<Store> {};

TEST_P(Stores, ToNearestEven) { EXPECT_EQ(talvero::toDouble(GetParam().value), GetParam().want); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Stores, testing::Values(
    Store{bits(0x8000000000000400u, -63), 1.0},                          // tie, even below
    Store{bits(0x8000000000000C00u, -63), 1.0 + 0x1p-51},                // tie, even above
    Store{bits(0x8000000000000401u, -63), 1.0 + 0x1p-52},                // just past the tie
    Store{bits(0xFFFFFFFFFFFFFC00u, -63), 2.0},                          // carries into the next power
    Store{bits(0xFFFFFFFFFFFFFBFFu, 960), DBL_MAX},                      // the largest below the overflow
    Store{bits(0x8000000000000000u, -1137), 0x0.0000000000001p-1022},    // 2^-1074, the smallest subnormal
    Store{bits(0x8000000000000000u, -1138), 0.0},                        // 2^-1075, a tie: to even, zero
    Store{bits(0x8000000000000001u, -1138), 0x0.0000000000001p-1022},    // just above it
    Store{bits(0xC000000000000000u, -1137), 0x0.0000000000002p-1022},    // 1.5 units: to even, two
    Store{bits(0xFFFFFFFFFFFFFFFFu, -1139), 0.0},                        // below 2^-1075
    Store{bits(0xFFFFFFFFFFFFFFFFu, -1086), 0x1p-1022},                  // the largest subnormal carries to the smallest normal
    Store{Extended{0x8000000000000000u, -63, true}, -1.0}));
// clang-format on

// A 128-bit value shifted right and rounded to nearest, ties to even: the
// step that cuts a result's decimal expansion to its digits.
struct Shift {
    talvero::wide::U128 value;
    int shift;
    std::uint64_t want;
};

std::ostream& operator<<(std::ostream& os, const Shift& s) {
    return os << std::hex << s.value.high << ":" << s.value.low << std::dec << " >> " << s.shift;
}

class ShiftsRight : public testing::TestWithParam<Shift> {};

TEST_P(ShiftsRight, ToNearestEven) {
    EXPECT_EQ(talvero::wide::shiftRightToNearestEven(GetParam().value, GetParam().shift), GetParam().want);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ShiftsRight, testing::Values(
    // the smallest shift: ties to even down and up, an odd quotient without remainder
    Shift{{0, 1}, 1, 0},
    Shift{{0, 3}, 1, 2},
    Shift{{0, 2}, 1, 1},
    Shift{{0, 0xFFFFFFFFFFFFFFFFu}, 1, 0x8000000000000000u},  // a tie whose rounding carries through every bit
    // the cut between the halves: ties, and just either side of one
    Shift{{1, 0x8000000000000000u}, 64, 2},
    Shift{{2, 0x8000000000000000u}, 64, 2},
    Shift{{2, 0x8000000000000001u}, 64, 3},
    Shift{{3, 0x7FFFFFFFFFFFFFFFu}, 64, 3},
    Shift{{0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu}, 65, 0x8000000000000000u},
    // the largest shift: only the top bit is kept, the next one is the half
    Shift{{0x8000000000000000u, 0}, 127, 1},
    Shift{{0x4000000000000000u, 0}, 127, 0},
    Shift{{0x4000000000000000u, 1}, 127, 1},
    Shift{{0xC000000000000000u, 0}, 127, 2},
    Shift{{0x7FFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu}, 127, 1}));
// clang-format on

// The division by multiplications gives the exact 128-bit quotient and
// remainder: at the ends of the divisors' range, at each step of the
// reciprocal's seed table, for pseudo-random operands and their multiples.
TEST(Wide, DivisionIsExact) {
    std::mt19937_64 random(20);
    std::vector<std::uint64_t> divisors{0x8000000000000000u, 0x8000000000000001u, 0xFFFFFFFFFFFFFFFFu,
                                        0xFFFFFFFFFFFFFFFEu, 0xC000000000000000u, 0xAAAAAAAAAAAAAAABu};
    for (std::uint64_t top = 256; top < 512; ++top) {
        divisors.push_back(top << 55);
        divisors.push_back(((top + 1) << 55) - 1);
    }
    for (int i = 0; i < 4096; ++i) divisors.push_back(random() | 0x8000000000000000u);
    int wrong = 0;
    const auto check = [&wrong](std::uint64_t high, std::uint64_t low, std::uint64_t d) {
        const auto dividend = (static_cast<unsigned __int128>(high) << 64) | low;
        const auto qr = talvero::wide::divide(high, low, d);
        if (qr.quotient != static_cast<std::uint64_t>(dividend / d) ||
            qr.remainder != static_cast<std::uint64_t>(dividend % d)) {
            if (wrong++ == 0) ADD_FAILURE() << std::hex << high << ":" << low << " / " << d;
        }
    };
    for (const std::uint64_t d : divisors) {
        for (const std::uint64_t high : {std::uint64_t{0}, std::uint64_t{1}, d / 2, d - 1, random() % d}) {
            for (const std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0}, random()}) {
                check(high, low, d);
            }
        }
        for (const std::uint64_t k : {std::uint64_t{1}, std::uint64_t{3}, random(), random()}) {  // remainder 0
            const auto multiple = talvero::wide::multiply(d, k);
            check(multiple.high, multiple.low, d);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Ranges, OverflowOfADoubleIsHalfAnUlpAboveTheLargest) {
    EXPECT_FALSE(talvero::overflowsDouble(bits(0xFFFFFFFFFFFFFBFFu, 960)));
    EXPECT_TRUE(talvero::overflowsDouble(bits(0xFFFFFFFFFFFFFC00u, 960)));
    EXPECT_TRUE(talvero::overflowsDouble(Extended{0xFFFFFFFFFFFFFC00u, 960, true}));
    EXPECT_TRUE(talvero::overflowsDouble(bits(0x8000000000000000u, 961)));
    EXPECT_FALSE(talvero::overflowsDouble(Extended{}));
}

}  // namespace
