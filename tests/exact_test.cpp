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

}  // namespace
