// calc/'s exact core: whole numbers of any size and their long division,
// fractions, their reading from a real text and their rounding to the
// digits shown, the motor read as the window reads it, the named screws,
// and the calibration. Every expected value was worked out apart, with
// Python's fractions. Standard library and calc/ only, so the file runs on
// every platform the program ships on.

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "axis.h"
#include "drive.h"
#include "numtext.h"
#include "rational.h"

namespace {

using talvero::Natural;
using talvero::NaturalDivision;
using talvero::Rational;

Natural natural(std::string_view digits) { return talvero::parseExactReal(digits).value().numerator(); }

// "p/q" or a decimal.
Rational rational(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return talvero::parseExactReal(text).value();
    return talvero::parseExactReal(text.substr(0, slash)).value() /
           talvero::parseExactReal(text.substr(slash + 1)).value();
}

// --- The exact numbers ---------------------------------------------------

struct DivisionRow {
    const char* a;
    const char* b;
    const char* quotient;
    const char* remainder;
};

void PrintTo(const DivisionRow& r, std::ostream* os) { *os << r.a << " / " << r.b; }

class NaturalDivides : public testing::TestWithParam<DivisionRow> {};

TEST_P(NaturalDivides, AsPythonDoes) {
    const DivisionRow& r = GetParam();
    const auto division = NaturalDivision::of(natural(r.a), natural(r.b));
    EXPECT_TRUE(division.quotient == natural(r.quotient));
    EXPECT_TRUE(division.remainder == natural(r.remainder));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, NaturalDivides, testing::Values(
    DivisionRow{"7", "7", "1", "0"},
    DivisionRow{"6", "7", "0", "6"},
    DivisionRow{"10000000000000000000000000000000000000000", "7", "1428571428571428571428571428571428571428", "4"},
    DivisionRow{"1000000000000000000000000000001", "1000000000000007", "999999999999993", "50"},
    // 2^200 + 12345 by 2^70 + 3: a divisor of three limbs.
    DivisionRow{"1606938044258990275541962092341162602522202993782792835313721", "1180591620717411303427",
                "1361129467683753853850039665213252304896", "10376293541461635129"},
    // The case where the estimated quotient limb is one too large and the
    // divisor is added back (Hacker's Delight's test vector).
    DivisionRow{"39614081257132168796771975171", "9903520314283042199192993793", "3",
                "9903520314283042199192993792"}));
// clang-format on

TEST(NaturalDivision, QuotientTimesDivisorPlusRemainder) {
    // Random sizes and limbs, many divisors' top limbs with the high bit
    // set or nearly so: q × b + r == a and r < b.
    std::mt19937 random(20261217);
    const auto randomNatural = [&](int limbs, bool full) {
        Natural n;
        for (int i = 0; i < limbs; ++i) {
            std::uint32_t limb = static_cast<std::uint32_t>(random());
            if (full && i == 0) limb |= 0x80000000u;
            n.multiplyAdd(0x10000u, limb >> 16);
            n.multiplyAdd(0x10000u, limb & 0xFFFFu);
        }
        return n;
    };
    for (int round = 0; round < 2000; ++round) {
        const Natural a = randomNatural(1 + round % 9, false);
        Natural b = randomNatural(1 + round % 4, round % 2 == 0);
        if (b.isZero()) b = Natural(1);
        const auto division = NaturalDivision::of(a, b);
        ASSERT_TRUE(division.quotient * b + division.remainder == a) << round;
        ASSERT_TRUE(division.remainder < b) << round;
    }
}

struct ShownRow {
    const char* value;
    const char* text;
};

void PrintTo(const ShownRow& r, std::ostream* os) { *os << r.value; }

class ExactFormat : public testing::TestWithParam<ShownRow> {};

TEST_P(ExactFormat, RoundsOnceOnTheExactValue) {
    const auto text = talvero::formatExact(rational(GetParam().value));
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(text.value(), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ExactFormat, testing::Values(
    ShownRow{"1.0005", "1.001"},  // the double nearest it shows 1.000
    ShownRow{"2.0005", "2.001"},
    ShownRow{"1/3", "0.333"},
    ShownRow{"2/3", "0.667"},
    ShownRow{"0.0005", "0.001"},
    ShownRow{"0.00049999", "0.000"},
    ShownRow{"-0.0005", "-0.001"},
    ShownRow{"-0.0004", "0.000"},
    ShownRow{"0", "0.000"},
    ShownRow{"57600/25.4", "2267.717"},
    ShownRow{"99999999.995", "100000000.000"},  // ten digits: two decimals, carried
    ShownRow{"9999999999.9996", "1E010"},
    ShownRow{"12345678901.5", "1.23456789E010"},
    ShownRow{"16000000000", "1.6E010"},
    ShownRow{"1e300", "1E300"},
    ShownRow{"-1e-400", "0.000"}));
// clang-format on

TEST(ExactFormat, BeyondTheLargestDoubleIsTheWindowsOverflow) {
    const auto text = talvero::formatExact(rational("1e400"));
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().message, "Gleitkommaüberlauf");
    EXPECT_EQ(talvero::formatFixed(1.0005), "1.000");  // why the rounding is done on the fraction
}

TEST(ExactReal, AcceptsWhatTheRealConversionAccepts) {
    for (const char* text : {"1.25",  " 1.25 ", "+.5",    "-.",     ".",
                             "1e",    "1e+",    "2E-",    "1e-7",   "1e499",
                             "1e500", "0e999",  "-0",     "1.6e10", "1,25",
                             "",      "   ",    "e5",     "1..2",   "++1",
                             "0x10",  "1e5000", "1.25\t", "1_000",  "12345678901234567890123"}) {
        const auto exact = talvero::parseExactReal(text);
        const auto real = talvero::parseReal(text);
        const bool realForm = real.ok() || real.error().message == "Gleitkommaüberlauf";
        EXPECT_EQ(exact.ok(), realForm) << text;
        if (!exact.ok()) {
            EXPECT_EQ(exact.error().message, real.error().message) << text;
        }
    }
    EXPECT_TRUE(talvero::parseExactReal("-1.25e2").value() == Rational(-125));
    EXPECT_TRUE(talvero::parseExactReal(" 0.1 ").value() == Rational::fraction(1, 10));
}

// --- The motor, read as the window reads it ------------------------------

TEST(ReadMotor, AsTheWindowsCalculation) {
    struct Row {
        const char* steps;
        int index;
        const char* micro;
    };
    for (const Row& r : {Row{"200", 4, "16x"}, Row{"400", -1, "64x"}, Row{" 200", 3, "8x"}, Row{"200 ", 3, "8x"},
                         Row{"$C8", -1, "256"}, Row{"65536", 3, "8x"}, Row{"-1", 3, "8x"}, Row{"0", 0, "1x"},
                         Row{"200", -1, "257x"}, Row{"200", -1, " 10X "}, Row{"200", 6, "?"}, Row{"abc", -1, "q"}}) {
        // The window's third line for a screw of pitch 1 is n itself.
        const auto window = talvero::calculate({r.steps, r.index, r.micro, "1", talvero::Drive::LeadScrew, 0, "", ""});
        const auto motor = talvero::readMotor(r.steps, r.index, r.micro);
        ASSERT_EQ(motor.ok(), window.ok()) << r.steps << " " << r.micro;
        if (motor.ok()) {
            EXPECT_EQ(std::string(window.value().stepsPerRevolution),
                      "Steps/Umdrehung: " + talvero::formatFixed(motor.value().microstepsPerRevolution()));
        } else {
            EXPECT_EQ(motor.error().message, window.error().message);
        }
    }
}

// --- Named screws and belts ---------------------------------------------

TEST(NamedScrews, SpellLeadAndPitchTheUsualWay) {
    struct Row {
        const char* name;
        const char* lead;  // mm per revolution, "" for no name
    };
    for (const Row& r : {Row{"TR8x8", "8"},        Row{"tr8x8(p2)", "8"},
                         Row{"TR8x8P2", "8"},      Row{"TR8x2", "2"},
                         Row{"TR12x3", "3"},       Row{"TR10x2", "2"},
                         Row{"TR8x1.5", "1.5"},    Row{"M8", "1.25"},
                         Row{"m2.5", "0.45"},      Row{"M8x1", "1"},
                         Row{"SFU1605", "5"},      Row{"sfu1204", "4"},
                         Row{"DFU2010", "10"},     Row{"5/16-18", "25.4/18"},
                         Row{"1/4-20", "1.27"},    Row{"3/8-12 Acme", "25.4/12"},
                         Row{"#10-24", "25.4/24"}, Row{"TR8x8(P3)", ""},
                         Row{"TR8", ""},           Row{"M7", ""},
                         Row{"SFU160", ""},        Row{"SFU1600", ""},
                         Row{"1.25", ""},          Row{"1e-5", ""},
                         Row{"GT2", ""},           Row{"", ""}}) {
        const auto lead = talvero::namedScrewLead(r.name);
        if (*r.lead == 0) {
            EXPECT_FALSE(lead.has_value()) << r.name;
        } else {
            ASSERT_TRUE(lead.has_value()) << r.name;
            EXPECT_TRUE(*lead == rational(r.lead)) << r.name;
        }
    }
}

// --- Calibration ---------------------------------------------------------

TEST(Calibration, ThereAndBack) {
    for (const char* current : {"80", "400", "2267.716535", "0.001", "-3"}) {
        for (const char* move : {"100:98.5", "50:50.01", "1e3:999.999", "25.4:1"}) {
            const std::string text(move);
            const auto colon = text.find(':');
            const std::string back = text.substr(colon + 1) + ":" + text.substr(0, colon);
            const auto there = talvero::calibrate(rational(current), move);
            ASSERT_TRUE(there.ok()) << move;
            const auto again = talvero::calibrate(there.value(), back);
            ASSERT_TRUE(again.ok()) << back;
            EXPECT_TRUE(again.value() == rational(current)) << current << " " << move;
        }
    }
}

}  // namespace
