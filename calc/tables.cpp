#include "tables.h"

#include "chars.h"

namespace talvero {

namespace {

// The first row of rows whose name (as nameOf gives it) is text, ignoring case.
template <typename Row, typename NameOf>
const Row* rowNamed(std::span<const Row> rows, std::string_view text, NameOf nameOf) {
    for (const Row& row : rows)
        if (sameIgnoringCase(nameOf(row), text)) return &row;
    return nullptr;
}

template <typename Row>
int indexIn(std::span<const Row> rows, const Row* row) {
    return row == nullptr ? -1 : static_cast<int>(row - rows.data());
}

}  // namespace

std::span<const BeltProfile> beltProfiles() { return kBeltProfiles; }

std::span<const MetricCoarsePitch> metricCoarsePitches() { return kMetricCoarsePitches; }

int microsteppingEntryNamed(std::string_view text) {
    const std::span<const MicrosteppingEntry> entries = kMicrosteppingEntries;
    return indexIn(entries, rowNamed(entries, text, [](const MicrosteppingEntry& e) { return e.text; }));
}

int windowBeltEntryNamed(std::string_view text) {
    const auto entries = beltProfiles().first(kWindowBeltProfiles);
    return indexIn(entries, rowNamed(entries, text, [](const BeltProfile& p) { return p.name; }));
}

const BeltProfile* beltProfileNamed(std::string_view name) {
    return rowNamed(beltProfiles(), name, [](const BeltProfile& p) { return p.name; });
}

std::optional<Rational> beltProfilePitch(std::string_view name) {
    const BeltProfile* const profile = beltProfileNamed(name);
    if (profile == nullptr) return std::nullopt;
    return profile->pitch();
}

}  // namespace talvero
