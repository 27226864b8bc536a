// The command line's exact core (calc/): the named screws' table against
// ISO 261, and the shortest decimal a firmware reads as the value nearest
// the exact one, against answers worked out apart (by hand and with
// Python's fractions, the float and double found by Python's own
// correctly rounded conversions).

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "drive.h"
#include "rational.h"
#include "shortest.h"

namespace {

using talvero::Rational;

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

}  // namespace
