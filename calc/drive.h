#pragma once
// The command line's further quantities of an axis, beyond the window's
// three lines: leads of named and multi-start screws, inch threads, belt
// profiles the window does not list, gear and pulley reductions,
// calibration from a measured move, the precision of a steps/mm value and
// the step rate at a feed. All of them exact (rational.h): what was typed
// is a fraction, every quantity is a fraction of those, and only the text
// shown is rounded. Failures are the window's kind of message (German,
// without the error box's full stop).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rational.h"
#include "result.h"

namespace talvero {

// Microsteps per motor revolution, the motor steps and the microstepping
// read as calculate() (axis.h) reads them, checked in the same order with
// the same messages: the motor steps by the integer conversion, then
// 0..kMaxMotorSteps; the microstepping by its entry (0..5 for 1x..32x) or,
// for none, the text as a factor 1..256 with an optional final 'x'.
struct Motor {
    std::int32_t fullSteps = 0;
    std::int32_t microstepping = 0;
    [[nodiscard]] std::int32_t microstepsPerRevolution() const { return fullSteps * microstepping; }
};
[[nodiscard]] Result<Motor> readMotor(std::string_view motorSteps, int microIndex, std::string_view microText);

// 25.4 mm, exactly.
[[nodiscard]] Rational mmPerInch();

// The lead (mm per revolution) of a screw named the usual way, ignoring
// case: ISO metric "M8" (the coarse pitch of a size of
// metricCoarsePitches) or "M8x1" (any size, fine pitch 1),
// trapezoidal "TR<diameter>x<lead>" with an optional "(P<pitch>)" or
// "P<pitch>" ("TR8x8(P2)": lead 8, four starts of pitch 2; the pitch must
// divide the lead), ball screws "SFU", "SFK", "SFE" or "DFU" followed by
// two digits of diameter and two of lead ("SFU1605": 5 mm), and inch
// threads "<size>-<threads per inch>" with an optional " Acme"
// ("5/16-18", "#10-24", "3/8-12 Acme"). Empty for any other text.
[[nodiscard]] std::optional<Rational> namedScrewLead(std::string_view name);

// ISO 261's coarse series from M2 to M24 (first, second and third choice):
// the size as written after the "M" and its pitch in mm.
struct MetricCoarsePitch {
    std::string_view size;
    std::int64_t numerator;
    std::int64_t denominator;
    [[nodiscard]] Rational pitch() const { return Rational::fraction(numerator, denominator); }
};
[[nodiscard]] std::span<const MetricCoarsePitch> metricCoarsePitches();

// The belt profiles by name and pitch (mm per tooth): HTD-3M 3, GT2 2,
// GT3 3, HTD-5M 5, MXL 2.032, XL 5.08, T2.5 2.5, T5 5.
struct BeltProfile {
    std::string_view name;
    std::int64_t pitchNumerator;  // the pitch is this / 1000 mm
    [[nodiscard]] Rational pitch() const { return Rational::fraction(pitchNumerator, 1000); }
};
[[nodiscard]] std::span<const BeltProfile> beltProfiles();

// The pitch of a belt profile of beltProfiles by name, ignoring case.
// Empty for any other text.
[[nodiscard]] std::optional<Rational> beltProfilePitch(std::string_view name);

// The starts of a multi-start thread: the integer conversion, then
// 1..kMaxThreadStarts ("'<text>' liegt nicht im gültigen Bereich von 1 bis
// 255").
inline constexpr int kMaxThreadStarts = 255;
[[nodiscard]] Result<int> readThreadStarts(std::string_view text);

// The teeth on the pulley: as calculate() reads them, the integer
// conversion, then 0..kMaxPulleyTeeth.
[[nodiscard]] Result<int> readPulleyTeeth(std::string_view text);

// A reduction between the motor and the screw or the belt's pulley:
// stages "<motor side>:<driven side>" (teeth, or turns of the driven side
// : turns of the motor), separated by ','; each side a positive number
// by the real conversion's grammar. 20:60 is a reduction of 3 (the motor
// turns three times per turn of the screw); 1:5,16:60 is one of 18.75.
// Fails with "'<text>' ist kein gültiges Übersetzungsverhältnis" for a
// side that is not such a number, is zero or negative, a stage without
// its ':', or more than kMaxRatioStages stages (which keeps the fractions,
// and the time they take, within bounds).
struct RatioStage {
    std::string_view motorSide;   // as typed, without blanks around it
    std::string_view drivenSide;  // (views into the text read)
};
struct Ratio {
    Rational reduction;  // motor turns per turn of the driven end
    std::vector<RatioStage> stages;
};
inline constexpr std::size_t kMaxRatioStages = 16;
[[nodiscard]] Result<Ratio> readRatio(std::string_view text);

// a ÷ b, failing as the window's arithmetic does: "Ungültige
// Gleitkommaoperation" for 0 ÷ 0, "Gleitkommadivision durch Null" for any
// other a ÷ 0.
[[nodiscard]] Result<Rational> divideExactly(const Rational& a, const Rational& b);

// The axis in exact terms: from the microsteps per motor revolution, the
// travel per turn of the driven end (a screw's lead, a pulley's teeth ×
// the belt pitch) and the reduction, the steps per mm (n × reduction ÷
// travel) and the travel per motor revolution (travel ÷ reduction). Fails
// as divideExactly for a travel of 0.
struct ExactAxis {
    Rational stepsPerMm;
    std::int32_t microstepsPerRevolution = 0;
    Rational mmPerRevolution;
};
[[nodiscard]] Result<ExactAxis> exactAxis(std::int32_t microstepsPerRevolution, const Rational& travelPerTurn,
                                          const Rational& reduction);

// A calibration "<commanded>:<measured>" (the distance a move was told to
// go and the distance it went, in the same unit, both positive numbers by
// the real conversion's grammar) applied to the steps/mm now set: current
// × commanded ÷ measured. Fails with "'<text>' ist keine gültige
// Kalibrierung".
[[nodiscard]] Result<Rational> calibrate(const Rational& currentStepsPerMm, std::string_view commandedMeasured);

// How fine and how exact a steps/mm value is: the travel per full step and
// per microstep in µm, whether the value is whole, and what writing it as
// shown (three decimals, formatFixed) costs: the signed error of a move in
// µm per metre of travel (positive: the axis goes too far). Fails as
// divideExactly for 0 steps/mm.
struct Precision {
    Rational umPerFullStep;
    Rational umPerMicrostep;
    bool whole = false;
    Rational roundingUmPerMetre;
};
[[nodiscard]] Result<Precision> precisionOf(const Rational& stepsPerMm, std::int32_t microstepping);

// Microsteps per second at a feed in mm per minute.
[[nodiscard]] Rational stepRate(const Rational& stepsPerMm, const Rational& feedMmPerMinute);

// The step rate an 8-bit GRBL controller is good for, the warning's
// default limit.
[[nodiscard]] Rational defaultStepRateLimit();

}  // namespace talvero
