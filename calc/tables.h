#pragma once
// The tables the fields are read by, each fact once and each entry's text
// beside its value: the microstepping selector's entries and factors, the
// belt profiles and their pitches, the ISO metric coarse pitches. The
// window's form lists the first entries of the first two in its selectors
// (ui/Unit1.ui; the form tests compare them with these).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "rational.h"

namespace talvero {

// The microstepping selector, in the window's order: entry index i is
// kMicrosteppingEntries[i].
struct MicrosteppingEntry {
    std::string_view text;
    int factor;
};
inline constexpr auto kMicrosteppingEntries = std::to_array<MicrosteppingEntry>({
    {"1x", 1},
    {"2x", 2},
    {"4x", 4},
    {"8x", 8},
    {"16x", 16},
    {"32x", 32},
});

// The belt profiles by name and pitch (mm per tooth). The window's belt
// selector lists the first kWindowBeltProfiles, in this order; the command
// line knows them all.
struct BeltProfile {
    std::string_view name;
    std::int64_t pitchMicrometres;  // µm per tooth
    [[nodiscard]] Rational pitch() const { return Rational::fraction(pitchMicrometres, 1000); }
};
inline constexpr auto kBeltProfiles = std::to_array<BeltProfile>({
    {"HTD-3M", 3000},
    {"GT2", 2000},
    {"GT3", 3000},
    {"HTD-5M", 5000},
    {"MXL", 2032},  // 0.08 in
    {"XL", 5080},   // 0.2 in
    {"T2.5", 2500},
    {"T5", 5000},
});
inline constexpr std::size_t kWindowBeltProfiles = 2;
static_assert(kWindowBeltProfiles <= kBeltProfiles.size());

// ISO 261's coarse series from M2 to M24 (first, second and third choice;
// M5.5, M15 and M17 have fine pitches only): the size as written after the
// "M" and its pitch, numerator / denominator mm.
struct MetricCoarsePitch {
    std::string_view size;
    std::int64_t numerator;
    std::int64_t denominator;
    [[nodiscard]] Rational pitch() const { return Rational::fraction(numerator, denominator); }
};
inline constexpr auto kMetricCoarsePitches = std::to_array<MetricCoarsePitch>({
    {"2", 2, 5},  {"2.2", 9, 20}, {"2.5", 9, 20}, {"3", 1, 2},  {"3.5", 3, 5}, {"4", 7, 10}, {"4.5", 3, 4},
    {"5", 4, 5},  {"6", 1, 1},    {"7", 1, 1},    {"8", 5, 4},  {"9", 5, 4},   {"10", 3, 2}, {"11", 3, 2},
    {"12", 7, 4}, {"14", 2, 1},   {"16", 2, 1},   {"18", 5, 2}, {"20", 5, 2},  {"22", 5, 2}, {"24", 3, 1},
});

// The tables as spans, for whoever lists them.
[[nodiscard]] std::span<const BeltProfile> beltProfiles();
[[nodiscard]] std::span<const MetricCoarsePitch> metricCoarsePitches();

// The index of the microstepping entry a text names, ignoring case, as
// typing it into the window's selector selects it; -1 for none.
[[nodiscard]] int microsteppingEntryNamed(std::string_view text);
// The same for the window's belt selector (the first kWindowBeltProfiles).
[[nodiscard]] int windowBeltEntryNamed(std::string_view text);

// The belt profile of a name, ignoring case; null for any other text.
[[nodiscard]] const BeltProfile* beltProfileNamed(std::string_view name);
// Its pitch; empty for a text that names none.
[[nodiscard]] std::optional<Rational> beltProfilePitch(std::string_view name);

}  // namespace talvero
