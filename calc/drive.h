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
#include <string_view>
#include <variant>
#include <vector>

#include "axis.h"
#include "decimal.h"
#include "rational.h"
#include "result.h"
#include "tables.h"

namespace talvero {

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
// ("5/16-18", "#10-24", "3/8-12 Acme"). Empty for any other text. The
// metric sizes known are tables.h kMetricCoarsePitches.
[[nodiscard]] std::optional<Rational> namedScrewLead(std::string_view name);

// The starts of a multi-start thread: the integer conversion, then
// 1..kMaxThreadStarts ("'<text>' liegt nicht im gültigen Bereich von 1 bis
// 255").
inline constexpr int kMaxThreadStarts = 255;
[[nodiscard]] Result<int> readThreadStarts(std::string_view text);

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

// The command line's further drives, beside the window's two (axis.h).
// Numbers typed are held in their decimal form; views must outlive the axis.
struct MultiStartScrew {  // a screw of this pitch and starts: lead = pitch × starts
    DecimalForm pitch;
    int starts = 1;  // 1..kMaxThreadStarts
};
struct NamedScrew {  // a screw by its name (namedScrewLead)
    std::string_view name;
    Rational lead;
};
struct ScrewLead {  // a screw by its lead, mm per revolution
    DecimalForm lead;
};
struct InchThread {  // threads per inch, of one or more starts
    DecimalForm threadsPerInch;
    int starts = 1;
};
struct BeltByPitch {  // a toothed belt of any pitch, mm per tooth
    DecimalForm pitch;
    int teeth = 0;
};
using AnyDrive =
    std::variant<ScrewPitch, MultiStartScrew, NamedScrew, ScrewLead, InchThread, BeltByProfile, BeltByPitch>;

// An axis in all the command line can say of it: the motor, the drive and
// the reduction between them.
struct Axis {
    Motor motor;
    AnyDrive drive;
    std::optional<Ratio> reduction;  // none: the motor turns the screw or the pulley itself
};

// A drive's texts as the command line gives them.
struct DriveTexts {
    Drive drive = Drive::Belt;
    std::optional<std::string_view> lead;       // a screw by its lead
    std::optional<std::string_view> tpi;        // an inch thread
    std::optional<std::string_view> starts;     // of the pitch's or the inch thread's screw
    std::optional<NamedScrew> named;            // a screw by its name
    std::string_view pitch;                     // otherwise a screw by its pitch
    std::optional<std::string_view> beltPitch;  // a belt by its pitch
    std::string_view belt;                      // otherwise by its profile
    std::string_view teeth;
};

// The drive of those texts, read in the order they are checked: a screw's
// lead, or its threads per inch then starts, or its name, or its pitch then
// starts; a belt's pitch or profile ("'<text>' ist kein gültiges
// Riemenprofil"), then its teeth.
[[nodiscard]] Result<AnyDrive> readDrive(const DriveTexts& texts);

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

// The travel per turn of the screw or of the belt's pulley, exactly. Fails
// as divideExactly for 0 threads per inch.
[[nodiscard]] Result<Rational> travelPerTurn(const AnyDrive& drive);

// The same for an axis: its drive's travel per turn, its motor and its
// reduction.
[[nodiscard]] Result<ExactAxis> exactAxis(const Axis& axis);

// A calibration "<commanded>:<measured>" (the distance a move was told to
// go and the distance it went, in the same unit, both positive numbers by
// the real conversion's grammar) applied to the steps/mm now set: current
// × commanded ÷ measured. Fails with "'<text>' ist keine gültige
// Kalibrierung". readCalibration reads the text, calibrated applies it.
struct Calibration {
    Rational commanded;
    Rational measured;
};
[[nodiscard]] Result<Calibration> readCalibration(std::string_view commandedMeasured);
[[nodiscard]] Rational calibrated(const Rational& currentStepsPerMm, const Calibration& calibration);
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
