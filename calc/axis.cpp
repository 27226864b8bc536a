#include "axis.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chars.h"
#include "extended.h"
#include "failures.h"
#include "numtext.h"

namespace talvero {

namespace {

constexpr int kMaxTypedFactor = 256;

CalcFailure failure(const Error& error, bool cleared) { return CalcFailure{error.message, cleared}; }

// A factor typed into the microstepping selector: "64x", "10", " 25X ".
Result<int> typedFactor(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    const std::size_t first = i;
    int factor = 0;
    for (; i < text.size() && isDigit(text[i]) && factor <= kMaxTypedFactor; ++i)
        factor = factor * 10 + (text[i] - '0');
    const bool digits = i > first;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) ++i;
    if (!digits || skipBlanks(text, i) != text.size() || factor < 1 || factor > kMaxTypedFactor)
        return failures::notAMicrosteppingFactor(text);
    return factor;
}

// A profile's pitch as the window's arithmetic takes it; the window's
// profiles are whole millimetres, held exactly.
Extended beltPitch(const BeltProfile& profile) {
    constexpr std::int64_t kMicrometresPerMm = 1000;
    const auto micrometres = static_cast<std::uint64_t>(profile.pitchMicrometres);
    if (profile.pitchMicrometres % kMicrometresPerMm == 0)
        return Extended::fromInteger(micrometres / kMicrometresPerMm);
    return divide(Extended::fromInteger(micrometres), Extended::fromInteger(kMicrometresPerMm));
}

// n / divisor with the floating-point errors a calculation can end in.
Result<double> quotient(std::int32_t n, Extended divisor) {
    if (divisor.isZero()) return failures::divisionByZero(n == 0);
    const Extended q = divide(Extended::fromInteger(static_cast<std::uint64_t>(n)), divisor);
    if (overflowsDouble(q)) return failures::overflow();
    return toDouble(q);
}

constexpr std::string_view kStepsPerMm = " step/mm";
constexpr std::string_view kStepsPerRevolution = "Steps/Umdrehung: ";
constexpr std::string_view kMmPerRevolution = "mm/Umdrehung: ";
static_assert(std::max({kStepsPerMm.size(), kStepsPerRevolution.size(), kMmPerRevolution.size()}) + kMaxFixedLength <=
              ResultLine::kCapacity);

// head, the number in the fixed format, tail.
ResultLine line(std::string_view head, double value, std::string_view tail) {
    return ResultLine::written([&](char* text) {
        char* end = std::copy(head.begin(), head.end(), text);
        end = writeFixed(end, value);
        return std::copy(tail.begin(), tail.end(), end);
    });
}

AxisLines lines(double stepsPerMm, std::int32_t microstepsPerRevolution, double mmPerRevolution) {
    return AxisLines{line({}, stepsPerMm, kStepsPerMm),
                     line(kStepsPerRevolution, static_cast<double>(microstepsPerRevolution), {}),
                     line(kMmPerRevolution, mmPerRevolution, {})};
}

}  // namespace

Result<int> microsteppingFactor(int index, std::string_view text) {
    if (index >= 0 && index < static_cast<int>(kMicrosteppingEntries.size()))
        return kMicrosteppingEntries[static_cast<std::size_t>(index)].factor;
    return typedFactor(text);
}

Result<Motor> readMotor(std::string_view motorSteps, int microIndex, std::string_view microText) {
    const auto steps = parseIntegerIn(motorSteps, 0, kMaxMotorSteps);
    if (!steps) return steps.error();
    const auto factor = microsteppingFactor(microIndex, microText);
    if (!factor) return factor.error();
    return Motor{steps.value(), factor.value()};
}

Result<int> readPulleyTeeth(std::string_view text) { return parseIntegerIn(text, 0, kMaxPulleyTeeth); }

std::string errorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

namespace {

// The reading and the arithmetic, each in one place; calculate runs them
// as one piece, inlined, so that the axis between them lives in registers
// rather than being stored and copied (which costs the window's
// calculation a third of its time).
[[gnu::always_inline]] inline Result<WindowAxis, CalcFailure> readFields(const AxisData& fields) {
    const auto motor = readMotor(fields.motorSteps, fields.microIndex, fields.microText);
    if (!motor) return failure(motor.error(), false);
    const auto pitch = scanReal(fields.pitch);
    if (!pitch) return failure(pitch.error(), false);
    if (fields.drive == Drive::LeadScrew)
        return Result<WindowAxis, CalcFailure>(std::in_place, motor.value(), ScrewPitch{pitch.value()});

    // The belt does not use the pitch, but the field must still convert.
    if (const auto stored = realValue(pitch.value()); !stored) return failure(stored.error(), false);
    // From here on the result boxes are empty.
    if (fields.beltIndex < 0 || fields.beltIndex >= static_cast<int>(kWindowBeltProfiles))
        return failure(failures::notABeltProfile(fields.beltText), true);
    const auto teeth = readPulleyTeeth(fields.teeth);
    if (!teeth) return failure(teeth.error(), true);
    return Result<WindowAxis, CalcFailure>(
        std::in_place, motor.value(),
        BeltByProfile{&kBeltProfiles[static_cast<std::size_t>(fields.beltIndex)], teeth.value()});
}

[[gnu::always_inline]] inline Result<AxisLines, CalcFailure> arithmetic(const WindowAxis& axis) {
    const std::int32_t n = axis.motor.microstepsPerRevolution();  // at most kMaxMotorSteps * 256: exact
    if (const auto* screw = std::get_if<ScrewPitch>(&axis.drive)) {
        const auto pitch = realValue(screw->pitch);
        if (!pitch) return failure(pitch.error(), false);
        // From here on the result boxes are empty.
        const auto stepsPerMm = quotient(n, Extended::fromDouble(pitch.value()));
        if (!stepsPerMm) return failure(stepsPerMm.error(), true);
        return lines(stepsPerMm.value(), n, pitch.value());
    }
    const auto& belt = std::get<BeltByProfile>(axis.drive);
    const Extended travel =
        multiply(Extended::fromInteger(static_cast<std::uint64_t>(belt.teeth)), beltPitch(*belt.profile));
    const auto stepsPerMm = quotient(n, travel);
    if (!stepsPerMm) return failure(stepsPerMm.error(), true);
    return lines(stepsPerMm.value(), n, toDouble(travel));
}

}  // namespace

Result<WindowAxis, CalcFailure> readWindowAxis(const AxisData& fields) { return readFields(fields); }

Result<AxisLines, CalcFailure> windowLines(const WindowAxis& axis) { return arithmetic(axis); }

Result<AxisLines, CalcFailure> calculate(const AxisData& axis) {
    const auto read = readFields(axis);
    if (!read) return read.error();
    return arithmetic(read.value());
}

}  // namespace talvero
