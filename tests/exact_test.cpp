// calc/'s exact core: whole numbers of any size and their long division,
// fractions, their reading from a real text and their rounding to the
// digits shown, the motor read as the window reads it, the named screws
// (their table against ISO 261), the calibration, and the shortest decimal
// a firmware reads as the value nearest the exact one. Every expected value
// was worked out apart, by hand and with Python's fractions (the float and
// double found by Python's own correctly rounded conversions). Standard
// library and calc/ only, so the file runs on every platform the program
// ships on.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "axis.h"
#include "drive.h"
#include "numtext.h"
#include "rational.h"
#include "shortest.h"

// Every allocation of the program, counted: the work a calculation does,
// measured in steps rather than seconds. Each loop over the exact numbers
// makes new ones, so a calculation that loops as often as a text is long
// allocates as often.
namespace {
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { std::free(p); }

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

// --- ISO 261's coarse series ----------------------------------------------

struct CoarseRow {
    const char* name;
    const char* pitch;  // mm
};

void PrintTo(const CoarseRow& r, std::ostream* os) { *os << r.name; }

class MetricCoarse : public testing::TestWithParam<CoarseRow> {};

// ISO 261's table of coarse pitches, M2 to M24, first choice (M2, M2.5, M3,
// M4, M5, M6, M8, M10, M12, M16, M20, M24), second (M2.2, M3.5, M4.5, M7,
// M14, M18, M22) and third (M9, M11); M5.5, M15 and M17 have fine pitches
// only.
// clang-format off
const CoarseRow kIso261[] = {
    {"M2", "0.4"},   {"M2.2", "0.45"}, {"M2.5", "0.45"}, {"M3", "0.5"},  {"M3.5", "0.6"}, {"M4", "0.7"},
    {"M4.5", "0.75"}, {"M5", "0.8"},   {"M6", "1"},      {"M7", "1"},    {"M8", "1.25"},  {"M9", "1.25"},
    {"M10", "1.5"},  {"M11", "1.5"},   {"M12", "1.75"},  {"M14", "2"},   {"M16", "2"},    {"M18", "2.5"},
    {"M20", "2.5"},  {"M22", "2.5"},   {"M24", "3"},
};
// clang-format on

TEST_P(MetricCoarse, IsTheStandardsPitch) {
    const auto lead = talvero::namedScrewLead(GetParam().name);
    ASSERT_TRUE(lead.has_value()) << GetParam().name;
    EXPECT_TRUE(*lead == rational(GetParam().pitch)) << GetParam().name;
    // In any case, and as a fine pitch of the same size.
    std::string lower = GetParam().name;
    lower[0] = 'm';
    EXPECT_TRUE(talvero::namedScrewLead(lower) == lead) << lower;
    EXPECT_TRUE(talvero::namedScrewLead(std::string(GetParam().name) + "x0.35") == rational("0.35"));
}

INSTANTIATE_TEST_SUITE_P(Iso261, MetricCoarse, testing::ValuesIn(kIso261));

TEST(MetricCoarse, TheTableHoldsTheSeriesAndNothingElse) {
    const auto table = talvero::metricCoarsePitches();
    ASSERT_EQ(table.size(), std::size(kIso261));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ("M" + std::string(table[i].size), kIso261[i].name);
        EXPECT_TRUE(table[i].pitch() == rational(kIso261[i].pitch)) << kIso261[i].name;
    }
    // Sizes without a coarse pitch, and beyond the series.
    for (const char* name : {"M5.5", "M15", "M17", "M1.6", "M27", "M2.0", "M02", "M8 ", "M"})
        EXPECT_FALSE(talvero::namedScrewLead(name).has_value()) << name;
}

// --- GRBL's read_float ----------------------------------------------------

struct ReadRow {
    const char* text;
    const char* avr;   // the float an AVR makes of it, exactly
    const char* wide;  // the float a build with 64-bit doubles makes of it
};

void PrintTo(const ReadRow& r, std::ostream* os) { *os << '"' << r.text << '"'; }

class GrblReadFloat : public testing::TestWithParam<ReadRow> {};

TEST_P(GrblReadFloat, AsGrblReadsIt) {
    const ReadRow& r = GetParam();
    EXPECT_TRUE(talvero::exactValue(talvero::grblReadFloat(r.text)) == rational(r.avr));
    EXPECT_TRUE(talvero::exactValue(talvero::grblReadFloat(r.text, true)) == rational(r.wide));
}

// Worked with a Python model of read_float, each step rounded to float
// by struct.pack('f'), the exact values by decimal.Decimal.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, GrblReadFloat, testing::Values(
    ReadRow{"81.21828", "81.21828460693359375", "81.2182769775390625"},  // 8121828 × 0.01 × 0.01 × 0.1
    ReadRow{"81.218277", "81.2182769775390625", "81.21828460693359375"},
    ReadRow{"123456789", "123456784", "123456784"},  // the ninth digit dropped, one power of ten kept
    ReadRow{"99999999", "100000000", "100000000"},    // the integer rounded to float
    ReadRow{"100000000000000000000", "100000002004087734272", "100000002004087734272"},
    ReadRow{"0.00000001", "0", "0"},                  // leading zeros count: the 1 is the ninth digit
    ReadRow{".000000001", "0", "0"},
    ReadRow{"0.014522", "0.01452199928462505340576171875", "0.014522000215947628021240234375"},
    ReadRow{".33333338", "0.3333333432674407958984375", "0.33333337306976318359375"},
    ReadRow{"1.5x", "1.5", "1.5"},                    // reading stops at the x
    ReadRow{"-2.5", "-2.5", "-2.5"},
    ReadRow{"", "0", "0"}));
// clang-format on

// --- The shortest decimal each firmware reads as the nearest number ------

struct HeldRow {
    const char* exact;
    talvero::NumberReading reading;
    const char* text;
    const char* held;  // exactly
};

void PrintTo(const HeldRow& r, std::ostream* os) { *os << r.exact << " " << static_cast<int>(r.reading); }

class ShortestHeld : public testing::TestWithParam<HeldRow> {};

TEST_P(ShortestHeld, IsWhatTheFirmwareReadsBack) {
    const HeldRow& r = GetParam();
    const auto held = talvero::shortestHeld(rational(r.exact), r.reading);
    ASSERT_TRUE(held.ok()) << held.error().message;
    EXPECT_EQ(held.value().text, r.text);
    EXPECT_TRUE(held.value().held == rational(r.held)) << r.held;
}

constexpr auto kFloat = talvero::NumberReading::Float;
constexpr auto kDouble = talvero::NumberReading::Double;
constexpr auto kGrbl = talvero::NumberReading::Grbl;

// The float or double nearest the exact value by Python's fractions (the
// neighbours of float(q) compared exactly, ties to even), the shortest
// decimal that rounds to it by Python (repr for a double); GRBL's by the
// Python model above, searched over every decimal of one to eight digits
// near the value.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ShortestHeld, testing::Values(
    HeldRow{"400", kGrbl, "400", "400"},
    HeldRow{"400", kFloat, "400", "400"},
    HeldRow{"400", kDouble, "400", "400"},
    HeldRow{"25.4/38", kDouble, "0.6684210526315789", "0.66842105263157891581471403696923516690731048583984375"},
    HeldRow{"25.4/38", kFloat, "0.66842103", "0.6684210300445556640625"},
    HeldRow{"1/3", kDouble, "0.3333333333333333", "0.333333333333333314829616256247390992939472198486328125"},
    HeldRow{"1/3", kFloat, "0.33333334", "0.3333333432674407958984375"},
    HeldRow{"0.1", kFloat, "0.1", "0.100000001490116119384765625"},
    HeldRow{"3200/0.668", kFloat, "4790.419", "4790.4189453125"},
    HeldRow{"3200/0.668", kGrbl, "4790.419", "4790.4189453125"},
    HeldRow{"8000/98.5", kFloat, "81.21828", "81.2182769775390625"},
    // GRBL reads 81.21828 as the float above the nearest one.
    HeldRow{"8000/98.5", kGrbl, "81.218277", "81.2182769775390625"},
    // A tie between two floats: the even one; GRBL's reading of the exact
    // digits rounds so too.
    HeldRow{"16777217", kFloat, "16777216", "16777216"},
    HeldRow{"16777217", kGrbl, "16777217", "16777216"},
    HeldRow{"12345678.9", kGrbl, "12345679", "12345679"},
    HeldRow{"1e20", kGrbl, "100000000000000000000", "100000002004087734272"},
    // No decimal reads as the nearest float on both kinds of build: the
    // one an AVR reads nearest the value.
    HeldRow{"1/3", kGrbl, ".33333338", "0.3333333432674407958984375"},
    HeldRow{"0.014522", kGrbl, "0.014522", "0.01452199928462505340576171875"},
    HeldRow{"0.00001234567", kGrbl, ".00001235", "0.0000123499985420494340360164642333984375"},
    HeldRow{"-2.5", kFloat, "-2.5", "-2.5"},
    // GRBL's smallest: eight digits, the leading zeros among them.
    HeldRow{"1e-8", kGrbl, ".00000001", "0.00000000999999993922529029077850282192230224609375"}));
// clang-format on

TEST(ShortestHeld, BeyondTheFormatIsTheWindowsOverflow) {
    // The largest float is about 3.4e38, the largest double about 1.8e308.
    for (const auto reading : {kFloat, kGrbl}) {
        const auto held = talvero::shortestHeld(rational("1e39"), reading);
        ASSERT_FALSE(held.ok());
        EXPECT_EQ(held.error().message, "Gleitkommaüberlauf");
    }
    EXPECT_TRUE(talvero::shortestHeld(rational("1e39"), kDouble).ok());
    EXPECT_FALSE(talvero::shortestHeld(rational("1e309"), kDouble).ok());
}

TEST(ShortestHeld, WhatWouldBeHeldAsZeroIsRefused) {
    // The smallest float is 2^-149 (1.4e-45), the smallest double 2^-1074
    // (4.9e-324): nearer 0 than to them, 0 would be held; GRBL writes
    // nothing below 10^-8 in its eight digits.
    struct Row {
        const char* exact;
        talvero::NumberReading reading;
    };
    for (const Row& r : {Row{"1e-46", kFloat}, Row{"1e-46", kGrbl}, Row{"1e-9", kGrbl}, Row{"1e-325", kDouble}}) {
        const auto held = talvero::shortestHeld(rational(r.exact), r.reading);
        ASSERT_FALSE(held.ok()) << r.exact;
        EXPECT_EQ(held.error().message, "Gleitkommaunterlauf") << r.exact;
    }
    EXPECT_EQ(talvero::shortestHeld(rational("1e-45"), kFloat).value().text.size(), 47u);  // 0.0…01, 2^-149
    EXPECT_EQ(talvero::shortestHeld(rational("0"), kGrbl).value().text, "0");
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
                "9903520314283042199192993792"},
    // A one-limb divisor whose quotient has fewer limbs than the dividend:
    // 2^32 / 2 and (2^64 + 5) / 3.
    DivisionRow{"4294967296", "2", "2147483648", "0"},
    DivisionRow{"18446744073709551621", "3", "6148914691236517207", "0"}));

// The step of Knuth's algorithm D that random operands almost never take:
// the quotient limb estimated from the top two limbs of the rest and the
// top two of the divisor is one too large, the product subtracted leaves
// the rest negative, and the divisor is added back. With the divisor
// 2^(32n-3) + 1 of n >= 3 limbs (normalised: 2^(32n-1) + 4) and the rest
// 2^(32n-1) + 3 (normalised: 2^(32n+1) + 12) the estimate is 4 where the
// quotient limb is 3; for two limbs the estimate is always right. The
// fourth row takes the step at the quotient's top limb and not below, the
// fifth at its lowest limb after one without it. Worked out with Python's
// divmod; that each row takes the step was seen with a counter on it.
INSTANTIATE_TEST_SUITE_P(AddingBack, NaturalDivides, testing::Values(
    DivisionRow{"39614081257132168796771975171", "9903520314283042199192993793", "3",
                "9903520314283042199192993792"},  // 2^95 + 3 by 2^93 + 1: three limbs
    DivisionRow{"170141183460469231731687303715884105731", "42535295865117307932921825928971026433", "3",
                "42535295865117307932921825928971026432"},  // 2^127 + 3 by 2^125 + 1: four limbs
    DivisionRow{"3138550867693340381917894711603833208051177722232017256451",
                "784637716923335095479473677900958302012794430558004314113", "3",
                "784637716923335095479473677900958302012794430558004314112"},  // 2^191 + 3 by 2^189 + 1: six
    DivisionRow{"730750818665451459101842416413481742049094938681", "9903520314283042199192993793",
                "73786976294838206463", "9903520295836298125483454522"},  // (2^95 + 3) × 2^64 + 12345
    DivisionRow{"297747071095435236787584950329633931267", "9903520314283042199192993793", "30064771075",
                "9903520314283042199192993792"}));  // (2^93 + 1) × 7 × 2^32 + 2^95 + 3
// clang-format on

struct DifferenceRow {
    const char* a;
    const char* b;
    const char* difference;
};

void PrintTo(const DifferenceRow& r, std::ostream* os) { *os << r.a << " - " << r.b; }

class NaturalSubtracts : public testing::TestWithParam<DifferenceRow> {};

TEST_P(NaturalSubtracts, BorrowingAcrossLimbs) {
    const DifferenceRow& r = GetParam();
    EXPECT_TRUE(natural(r.a) - natural(r.b) == natural(r.difference));
    EXPECT_TRUE(natural(r.difference) + natural(r.b) == natural(r.a));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, NaturalSubtracts, testing::Values(
    DifferenceRow{"18446744073709551616", "1", "18446744073709551615"},  // 2^64 - 1: a borrow through two limbs
    DifferenceRow{"79228162514264337593543950336", "4294967297", "79228162514264337589248983039"},  // 2^96 - (2^32 + 1)
    DifferenceRow{"1000000000000000000000000000000", "999999999999999999999999999999", "1"},
    DifferenceRow{"12345678901234567890", "12345678901234567890", "0"},
    DifferenceRow{"4294967296", "4294967295", "1"}));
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
    for (const Row& r :
         {Row{"TR8x8", "8"}, Row{"tr8x8(p2)", "8"}, Row{"TR8x8P2", "8"}, Row{"TR8x2", "2"}, Row{"TR12x3", "3"},
          Row{"TR10x2", "2"}, Row{"TR8x1.5", "1.5"}, Row{"M8", "1.25"}, Row{"m2.5", "0.45"}, Row{"M8x1", "1"},
          Row{"SFU1605", "5"}, Row{"sfu1204", "4"}, Row{"DFU2010", "10"}, Row{"5/16-18", "25.4/18"},
          Row{"1/4-20", "1.27"}, Row{"3/8-12 Acme", "25.4/12"}, Row{"#10-24", "25.4/24"}, Row{"TR8x8(P3)", ""},
          Row{"TR8", ""}, Row{"M5.5", ""}, Row{"SFU160", ""}, Row{"SFU1600", ""}, Row{"1.25", ""}, Row{"1e-5", ""},
          Row{"GT2", ""}, Row{"", ""},
          // Each coarse pitch of the table, from ISO 261.
          Row{"M2", "0.4"}, Row{"M2.5", "0.45"}, Row{"M3", "0.5"}, Row{"M4", "0.7"}, Row{"M5", "0.8"}, Row{"M6", "1"},
          Row{"M10", "1.5"}, Row{"M12", "1.75"}, Row{"M14", "2"}, Row{"M16", "2"}, Row{"M20", "2.5"}, Row{"M24", "3"},
          // A fine pitch is digits and at most one '.'.
          Row{"M8x-1", ""}, Row{"M8x+1.25", ""}, Row{"M8x1.25 ", ""}, Row{"M8x1,25", ""}}) {
        const auto lead = talvero::namedScrewLead(r.name);
        if (*r.lead == 0) {
            EXPECT_FALSE(lead.has_value()) << r.name;
        } else {
            ASSERT_TRUE(lead.has_value()) << r.name;
            EXPECT_TRUE(*lead == rational(r.lead)) << r.name;
        }
    }
}

TEST(BeltProfiles, PitchPerTooth) {
    struct Row {
        const char* name;
        const char* pitch;  // mm per tooth, "" for no profile
    };
    for (const Row& r :
         {Row{"HTD-3M", "3"}, Row{"GT2", "2"}, Row{"GT3", "3"}, Row{"HTD-5M", "5"}, Row{"MXL", "2.032"},  // 0.08 in
          Row{"XL", "5.08"},                                                                              // 0.2 in
          Row{"T2.5", "2.5"}, Row{"T5", "5"}, Row{"gt3", "3"}, Row{"t2.5", "2.5"}, Row{"T10", ""}, Row{"GT5", ""},
          Row{"GT2 ", ""}, Row{"", ""}}) {
        const auto pitch = talvero::beltProfilePitch(r.name);
        if (*r.pitch == 0) {
            EXPECT_FALSE(pitch.has_value()) << r.name;
        } else {
            ASSERT_TRUE(pitch.has_value()) << r.name;
            EXPECT_TRUE(*pitch == rational(r.pitch)) << r.name;
        }
    }
}

// --- The drive, read from its texts --------------------------------------

// Each kind of drive, and the first failure where several texts are bad:
// the lead, threads per inch, then starts; name; pitch, then starts; the
// belt's pitch or profile, then its teeth.
TEST(Drive, ReadsEachKindInItsOrder) {
    struct Row {
        talvero::DriveTexts texts;
        const char* travel;  // mm per turn, or the message
    };
    const auto screw = [](std::string_view pitch) {
        talvero::DriveTexts texts;
        texts.drive = talvero::Drive::LeadScrew;
        texts.pitch = pitch;
        return texts;
    };
    const auto belt = [](std::string_view profile, std::string_view teeth) {
        talvero::DriveTexts texts;
        texts.belt = profile;
        texts.teeth = teeth;
        return texts;
    };
    const auto with = [](talvero::DriveTexts texts, auto member, std::string_view value) {
        texts.*member = value;
        return texts;
    };
    using T = talvero::DriveTexts;
    talvero::DriveTexts named = screw("x");
    named.named = talvero::NamedScrew{"TR8x8", Rational(8)};
    const Row rows[] = {
        {screw("1.25"), "1.25"},
        {with(screw("2"), &T::starts, "4"), "8"},
        {with(screw("2"), &T::starts, "0"), "'0' liegt nicht im gültigen Bereich von 1 bis 255"},
        {with(screw("q"), &T::starts, "0"), "'q' ist kein gültiger Gleitkommawert"},
        {with(screw("q"), &T::lead, "5"), "5"},
        {with(screw("1"), &T::tpi, "20"), "1.27"},
        {with(with(screw("1"), &T::tpi, "20"), &T::starts, "2"), "2.54"},
        {with(with(screw("1"), &T::tpi, "?"), &T::starts, "0"), "'?' ist kein gültiger Gleitkommawert"},
        {named, "8"},
        {belt("GT2", "20"), "40"},
        {belt("mxl", "10"), "20.32"},
        {belt("GT5", "x"), "'GT5' ist kein gültiges Riemenprofil"},
        {belt("GT2", "256"), "'256' liegt nicht im gültigen Bereich von 0 bis 255"},
        {with(belt("GT5", "10"), &T::beltPitch, "2.5"), "25"},
        {with(belt("GT2", "x"), &T::beltPitch, "2,5"), "'2,5' ist kein gültiger Gleitkommawert"},
    };
    for (const Row& r : rows) {
        const auto drive = talvero::readDrive(r.texts);
        const auto travel = drive ? talvero::travelPerTurn(drive.value()) : talvero::Result<Rational>(drive.error());
        if (std::string_view(r.travel).find('\'') != std::string_view::npos) {
            ASSERT_FALSE(travel.ok()) << r.travel;
            EXPECT_EQ(travel.error().message, r.travel);
        } else {
            ASSERT_TRUE(travel.ok()) << r.travel << ": " << travel.error().message;
            EXPECT_TRUE(travel.value() == rational(r.travel)) << r.travel;
        }
    }
}

// --- Reductions ----------------------------------------------------------

TEST(Ratio, StagesAsTypedWithoutTheirBlanks) {
    struct Row {
        const char* text;
        const char* reduction;
        std::vector<std::pair<std::string, std::string>> stages;
    };
    const Row rows[] = {
        {"20:60", "3", {{"20", "60"}}},
        {"20 :60 ", "3", {{"20", "60"}}},
        {" 20 : 60 ", "3", {{"20", "60"}}},
        {"1:5, 16:60", "75/4", {{"1", "5"}, {"16", "60"}}},                                // 5 × 60/16
        {"67:80,1.3:1.8,30:15", "720/871", {{"67", "80"}, {"1.3", "1.8"}, {"30", "15"}}},  // 80/67 × 1.8/1.3 × 15/30
    };
    for (const Row& r : rows) {
        const auto ratio = talvero::readRatio(r.text);
        ASSERT_TRUE(ratio.ok()) << r.text;
        EXPECT_TRUE(ratio.value().reduction == rational(r.reduction)) << r.text;
        ASSERT_EQ(ratio.value().stages.size(), r.stages.size()) << r.text;
        for (std::size_t i = 0; i < r.stages.size(); ++i) {
            EXPECT_EQ(ratio.value().stages[i].motorSide, r.stages[i].first) << r.text;
            EXPECT_EQ(ratio.value().stages[i].drivenSide, r.stages[i].second) << r.text;
        }
    }
}

// --- What is shown, exactly ----------------------------------------------

TEST(Shown, IsTheRoundedNumberWithItsSign) {
    struct Row {
        const char* value;
        const char* shown;  // "p/q" or a decimal
    };
    for (const Row& r : {Row{"80.0004", "80"}, Row{"-80.0004", "-80"}, Row{"-0.0005", "-0.001"}, Row{"-1/3", "-0.333"},
                         Row{"2/3", "0.667"}, Row{"-2.0005", "-2.001"},
                         Row{"-12345678901.5", "-12345678900"},  // ten digits: 1234567890|.15 tens
                         Row{"-0.0004", "0"}}) {
        const auto got = talvero::shown(rational(r.value));
        ASSERT_TRUE(got.has_value()) << r.value;
        EXPECT_TRUE(got->value == rational(r.shown)) << r.value;
        EXPECT_EQ(got->asDouble, std::strtod(r.shown, nullptr)) << r.value;
    }
}

// --- Precision -----------------------------------------------------------

TEST(Precision, TravelPerStepAndTheRoundingsCost) {
    struct Row {
        const char* stepsPerMm;
        std::int32_t microstepping;
        const char* umPerFullStep;  // "p/q" or a decimal
        const char* umPerMicrostep;
        bool whole;
        const char* roundingUmPerMetre;
    };
    // (shown - exact) / exact × 10^6 and 1000 / exact, in Python's fractions.
    for (const Row& r : {
             Row{"400", 16, "40", "2.5", true, "0"},
             // 80.123 for 80.12345678901: -45678901000000 / 8012345678901 = -5.7010…
             Row{"80.12345678901", 16, "1600000000000000/8012345678901", "100000000000000/8012345678901", false,
                 "-45678901000000/8012345678901"},
             // -80.000 for -80.0004: -1000000 / 200001 = -4.99997…
             Row{"-80.0004", 16, "-40000000/200001", "-2500000/200001", false, "-1000000/200001"},
         }) {
        const auto precision = talvero::precisionOf(rational(r.stepsPerMm), r.microstepping);
        ASSERT_TRUE(precision.ok()) << r.stepsPerMm;
        EXPECT_TRUE(precision.value().umPerFullStep == rational(r.umPerFullStep)) << r.stepsPerMm;
        EXPECT_TRUE(precision.value().umPerMicrostep == rational(r.umPerMicrostep)) << r.stepsPerMm;
        EXPECT_EQ(precision.value().whole, r.whole) << r.stepsPerMm;
        EXPECT_TRUE(precision.value().roundingUmPerMetre == rational(r.roundingUmPerMetre)) << r.stepsPerMm;
    }
}

// --- The work for long texts --------------------------------------------

// The allocations of reading a lead and finding its precision: what
// --lead <text> --precision does with the exact numbers.
std::size_t allocationsForPrecision(const std::string& text) {
    const std::size_t before = allocations;
    const auto lead = talvero::parseExactReal(text);
    EXPECT_TRUE(lead.ok()) << text.substr(0, 20);
    if (!lead.ok()) return 0;
    const auto axis = talvero::exactAxis(3200, lead.value(), Rational(1));
    EXPECT_TRUE(axis.ok());
    if (!axis.ok()) return 0;
    const auto precision = talvero::precisionOf(axis.value().stepsPerMm, 16);
    EXPECT_TRUE(precision.ok());
    if (precision.ok()) {
        EXPECT_TRUE(talvero::formatExact(precision.value().roundingUmPerMetre).ok());
    }
    return allocations - before;
}

TEST(LongTexts, TakeStepsThatDoNotGrowWithTheirLength) {
    // 0.5 with ten zeros and with ten thousand: the same number. Its
    // decimal exponent is found in a step or two, whatever the text's
    // length; only the digits' vector grows (by doubling: a few
    // allocations more).
    const std::size_t shortText = allocationsForPrecision("0.5" + std::string(10, '0'));
    ASSERT_GT(shortText, 0u) << "the allocations are not counted here";
    for (const std::size_t zeros : {1'000u, 10'000u}) {
        const std::size_t longText = allocationsForPrecision("0.5" + std::string(zeros, '0'));
        EXPECT_LE(longText, shortText + 64) << zeros << " zeros";
    }
    // And a large number as long: 5 and ten thousand zeros.
    const std::size_t large = allocationsForPrecision("5" + std::string(10'000, '0'));
    EXPECT_LE(large, allocationsForPrecision("5" + std::string(10, '0')) + 64);
}

// --- Calibration ---------------------------------------------------------

TEST(Calibration, CurrentTimesCommandedOverMeasured) {
    struct Row {
        const char* current;
        const char* move;
        const char* calibrated;  // "p/q" or a decimal
    };
    for (const Row& r : {Row{"80", "100:98.5", "8000/98.5"}, Row{"80", "450000000000000:4000000000", "9000000"},
                         Row{"400", "1e3:999.999", "400000/999.999"}}) {
        const auto got = talvero::calibrate(rational(r.current), r.move);
        ASSERT_TRUE(got.ok()) << r.move;
        EXPECT_TRUE(got.value() == rational(r.calibrated)) << r.move;
    }
}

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
