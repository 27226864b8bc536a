// The three number-text rules: what they accept, what they give, and how
// they fail.

#include "numtext.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

using talvero::formatFixed;
using talvero::parseInteger;
using talvero::parseReal;

namespace {

// One accepted text and the exact 32-bit value it must give; hex forms wrap as two's complement,
// so "$FFFFFFFF" gives -1 and "-$FFFFFFFF" negates that to 1.
struct IntegerCase {
    std::string text;
    std::int32_t value;
};

class IntegerAccepts : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerAccepts, GivesValue) {
    const auto result = parseInteger(GetParam().text);
    // The error message is streamed so that a wrongly rejected row shows its reason, and ASSERT
    // stops the test before value() is read from a failed result.
    ASSERT_TRUE(result.ok()) << result.error().message;
    EXPECT_EQ(result.value(), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IntegerAccepts, testing::Values(
    IntegerCase{"0", 0},
    IntegerCase{"200", 200},
    IntegerCase{"   200", 200},
    IntegerCase{"+5", 5},
    IntegerCase{"-1", -1},
    IntegerCase{"-0", 0},
    IntegerCase{"000012", 12},
    IntegerCase{"999999999", 999999999},  // the longest text read in line
    IntegerCase{"1000000000", 1000000000},
    IntegerCase{"2147483647", 2147483647},
    IntegerCase{"-2147483648", INT32_MIN},
    IntegerCase{"00000000002147483647", 2147483647},
    IntegerCase{"$FF", 255},
    IntegerCase{"xff", 255},
    IntegerCase{"X1a", 26},
    IntegerCase{"$A0", 160},
    IntegerCase{"0x10", 16},
    IntegerCase{"0X10", 16},
    IntegerCase{"  -$10", -16},
    IntegerCase{"$FFFFFFFF", -1},
    IntegerCase{"$80000000", INT32_MIN},
    IntegerCase{"-$FFFFFFFF", 1},
    IntegerCase{"-$80000000", INT32_MIN},
    IntegerCase{"0x000000000000FFFFFFFF", -1},
    IntegerCase{"$0", 0}));
// clang-format on

class IntegerRejects : public testing::TestWithParam<std::string> {};

// Every rejection quotes the given text unchanged, with its spaces, tab, newline or raw bytes, so
// "200 " must give "'200 ' ist kein gültiger Integerwert".
TEST_P(IntegerRejects, WithWholeTextInMessage) {
    const auto result = parseInteger(GetParam());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "'" + GetParam() + "' ist kein gültiger Integerwert");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, IntegerRejects, testing::Values(
    "",
    "   ",
    "+",
    "-",
    "$",
    "x",
    "0x",
    "-0x",
    "200 ",
    "\t200",
    "2 00",
    "- 5",
    "+-1",
    "12a",
    "1.0",
    "1e3",
    "0x1g",
    "$@",  // the character before 'A'
    "1x10",  // only a 0 before the x makes a prefix
    "00x10",
    "$-1",
    "2147483648",
    "-2147483649",
    "99999999999999999999999",
    "$100000000",
    "-$100000000",
    "\xd9\xa3",
    "200\n"));
// clang-format on

TEST(Integer, LongTextsJudgedByTheirValue) {
    // No length limit of its own: a megabyte of nines lies beyond the range,
    // while a megabyte of zeros before a 7 is a valid 7.
    EXPECT_FALSE(parseInteger(std::string(1 << 20, '9')).ok());
    // A 7 after 2^20 zeros is 1048577 characters long, yet it must parse to 7: leading zeros do
    // not count toward the range check.
    const auto zeros = parseInteger(std::string(1 << 20, '0') + "7");
    ASSERT_TRUE(zeros.ok());
    EXPECT_EQ(zeros.value(), 7);
}

// One accepted real text and the double it must give, compared bit for bit, with no tolerance.
struct RealCase {
    std::string text;
    double value;
};

class RealAccepts : public testing::TestWithParam<RealCase> {};

TEST_P(RealAccepts, GivesDouble) {
    const auto result = parseReal(GetParam().text);
    ASSERT_TRUE(result.ok()) << result.error().message;
    // EXPECT_EQ on doubles is exact, but -0.0 == 0.0 is true.
    EXPECT_EQ(result.value(), GetParam().value);
    // The sign bit is therefore checked on its own; only this tells "-." and "-1e-500" (both -0.0)
    // apart from positive zero.
    EXPECT_EQ(std::signbit(result.value()), std::signbit(GetParam().value));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RealAccepts, testing::Values(
    RealCase{"1.25", 1.25},
    RealCase{"   1.25   ", 1.25},
    RealCase{"+1.25", 1.25},
    RealCase{"-1.25", -1.25},
    RealCase{".", 0.0},
    RealCase{"-.", -0.0},
    RealCase{"5.", 5.0},
    RealCase{".5", 0.5},
    RealCase{"0.1", 0.1},
    RealCase{"1e3", 1000.0},
    RealCase{"1E+3", 1000.0},
    RealCase{"1e-3", 0.001},
    RealCase{"2e", 2.0},
    RealCase{"2E-", 2.0},
    RealCase{"2e ", 2.0},
    RealCase{"1.6e10", 1.6e10},
    RealCase{"1e-7", 1e-7},
    RealCase{"0001.2500000", 1.25},
    RealCase{"1e-500", 0.0},
    RealCase{"-1e-500", -0.0},
    RealCase{"4.9406564584124654e-324", 5e-324},
    RealCase{"1.7976931348623157e308", DBL_MAX},
    RealCase{"1.7976931348623158e308", DBL_MAX},
    RealCase{"0e4999", 0.0},
    RealCase{"1e0000000000000000000000000002", 100.0},
    RealCase{"12345678901234567890123", 12345678901234567890123.0},
    RealCase{"0.00000000000000000000000000000000000000000000000001", 1e-50},
    RealCase{"3.14159265358979323846264338327950288", 3.141592653589793}));
// clang-format on

class RealRejects : public testing::TestWithParam<std::string> {};

// Syntax failures use the same quoted-text message form as integers, ending in "Gleitkommawert"
// instead of "Integerwert".
TEST_P(RealRejects, WithWholeTextInMessage) {
    const auto result = parseReal(GetParam());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "'" + GetParam() + "' ist kein gültiger Gleitkommawert");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RealRejects, testing::Values(
    "",
    "   ",
    "+",
    "-",
    "e5",
    "+e5",
    "1,25",
    "1.25\t",
    "\t1.25",
    "1.2.3",
    "1 e5",
    "1e5 5",
    "--1",
    "1e+-5",
    "1e5000",
    "1e-5000",
    "1e0005000",
    "2e4932",
    "1e4999",
    "0x10",
    "1.25mm",
    "NaN",
    "inf",
    "1\xc2\xa0"));
// clang-format on

// The decimal form both conversions read: sign, the two runs of digits,
// the written exponent, and the 19 significant digits kept for the 64-bit
// one with their power of ten.
TEST(Real, ScansIntoItsDecimalForm) {
    // Expected decimal form of one text: the two digit runs as written, the written exponent, and
    // up to 19 significant digits with their power of ten. For " -007.50e+3 " the digits 00750
    // give 750; two fraction digits give -2, and the written +3 makes the power 1, so 750 × 10^1 =
    // 7500.
    struct Row {
        const char* text;
        bool negative;
        const char* integer;
        const char* fraction;
        std::int64_t exponent;
        std::uint64_t mantissa;
        std::int64_t mantissaExponent;
    };
    // The two failing rows at the end have zeroed fields that are never compared.
    for (const Row& r : {
             // For the 23-digit integer, 19 digits are kept (1234567890123456789) and the 4
             // dropped digits become power 4; for "0.000" the three fraction digits give 0 ×
             // 10^-3.
             Row{"1.25", false, "1", "25", 0, 125, -2}, Row{" -007.50e+3 ", true, "007", "50", 3, 750, 1},
             Row{".", false, "", "", 0, 0, 0}, Row{"0.000", false, "0", "000", 0, 0, -3},
             Row{"+.5e-2", false, "", "5", -2, 5, -3}, Row{"2e", false, "2", "", 0, 2, 0},
             Row{"12345678901234567890123", false, "12345678901234567890123", "", 0, 1234567890123456789, 4},
             Row{"0.12345678901234567890123", false, "0", "12345678901234567890123", 0, 1234567890123456789, -19},
             Row{"1e5000", false, "", "", 0, 0, 0},  // fails: the cap leaves a digit unread
             Row{"1,5", false, "", "", 0, 0, 0},     // fails
         }) {
        const auto form = talvero::scanReal(r.text);
        // Failure is decided by the text, not by a Row field, so any new failing row must also be
        // named here.
        const bool fails = std::string_view(r.text) == "1e5000" || std::string_view(r.text) == "1,5";
        ASSERT_EQ(form.ok(), !fails) << r.text;
        if (fails) {
            EXPECT_EQ(form.error().message, "'" + std::string(r.text) + "' ist kein gültiger Gleitkommawert");
            continue;
        }
        // The form keeps the whole input, surrounding spaces included, as its text.
        EXPECT_EQ(form.value().text, r.text);
        EXPECT_EQ(form.value().negative, r.negative) << r.text;
        EXPECT_EQ(form.value().integerDigits, r.integer) << r.text;
        EXPECT_EQ(form.value().fractionDigits, r.fraction) << r.text;
        EXPECT_EQ(form.value().exponent, r.exponent) << r.text;
        EXPECT_EQ(form.value().mantissa, r.mantissa) << r.text;
        EXPECT_EQ(form.value().mantissaExponent, r.mantissaExponent) << r.text;
    }
}

// Values beyond the double range fail with a separate message that does not quote the text. In
// contrast, "...158e308" rounds to DBL_MAX in the accept table, and "2e4932" gets the syntax
// message in the reject table.
TEST(Real, TooLargeForDoubleOverflows) {
    for (const char* text : {"1e500", "1e309", "1.7976931348623159e308", "-1e400", "1e4932", "1e0500"}) {
        const auto result = parseReal(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_EQ(result.error().message, "Gleitkommaüberlauf") << text;
    }
}

TEST(Real, LongTextsStayExact) {
    const std::string zeros(1 << 20, '0');
    const auto tiny = parseReal("0." + zeros + "1");
    ASSERT_TRUE(tiny.ok());
    EXPECT_EQ(tiny.value(), 0.0);
    const auto padded = parseReal("1.25" + zeros);
    ASSERT_TRUE(padded.ok());
    EXPECT_EQ(padded.value(), 1.25);
    // "1" followed by 2^20 zeros is rejected with the syntax message, not the overflow one.
    const auto huge = parseReal("1" + zeros);
    ASSERT_FALSE(huge.ok());
    // Only the size is compared, so no megabyte-long expected string has to be built. The text
    // plus two quotes plus the suffix shows that the whole text was quoted; "ü" takes the same
    // bytes in both literals.
    EXPECT_EQ(huge.error().message.size(),
              zeros.size() + 1 + 2 + std::string(" ist kein gültiger Gleitkommawert").size());
}

// One double and the exact text formatFixed must write for it.
struct FormatCase {
    double value;
    std::string text;
};

class Fixed : public testing::TestWithParam<FormatCase> {};

TEST_P(Fixed, Writes) { EXPECT_EQ(formatFixed(GetParam().value), GetParam().text); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Fixed, testing::Values(
    FormatCase{0.25, "0.250"},
    FormatCase{1600.0 / 48.0, "33.333"},
    FormatCase{1600.0, "1600.000"},
    FormatCase{48.0, "48.000"},
    FormatCase{-1280.0, "-1280.000"},
    FormatCase{-1.25, "-1.250"},
    // decided on 18 significant digits, then half away from zero
    FormatCase{1.0005, "1.000"},
    FormatCase{2.0005, "2.001"},
    FormatCase{2.0625, "2.063"},
    FormatCase{-2.0625, "-2.063"},
    FormatCase{0.0015, "0.002"},
    // the doubles nearest 0.1085 and 0.0195 both lie below them, but only
    // the first stays below at 18 digits
    FormatCase{0.1085, "0.108"},
    FormatCase{0.0195, "0.020"},
    FormatCase{99999.9995, "100000.000"},
    // zero and values that round to it
    FormatCase{0.0, "0.000"},
    FormatCase{-0.0, "0.000"},
    FormatCase{-0.0004, "0.000"},
    FormatCase{5e-324, "0.000"},
    FormatCase{-0.0005, "-0.001"},
    FormatCase{0.0005, "0.001"},
    FormatCase{0x1.0624dd2f1a9fbp-11, "0.000"},  // the double before 0.0005's nearest, which lies above it
    // at most ten significant digits
    FormatCase{12345678.9876, "12345678.990"},
    FormatCase{12345678.125, "12345678.130"},  // exactly half at the tenth: away from zero
    FormatCase{-12345678.125, "-12345678.130"},
    FormatCase{1234567890.4, "1234567890.000"},
    FormatCase{9999999999.4, "9999999999.000"},
    // exponent form from 10^10 on
    FormatCase{9999999999.5, "1E010"},
    FormatCase{1e10, "1E010"},
    FormatCase{1.6e10, "1.6E010"},
    FormatCase{-1.6e10, "-1.6E010"},
    FormatCase{1e15, "1E015"},
    FormatCase{1e99, "1E099"},
    FormatCase{1e100, "1E100"},
    FormatCase{123456789012.0, "1.23456789E011"},
    FormatCase{99999999995.0, "1E011"},
    FormatCase{12345678905.0, "1.234567891E010"},
    FormatCase{DBL_MAX, "1.797693135E308"},
    FormatCase{-DBL_MAX, "-1.797693135E308"},
    FormatCase{HUGE_VAL, "INF"},
    FormatCase{-HUGE_VAL, "-INF"},
    FormatCase{NAN, "NAN"}));
// clang-format on

}  // namespace
