#include "axis.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chars.h"
#include "extended.h"
#include "numtext.h"

namespace talvero {

namespace {

constexpr std::array<int, 6> kMicrostepping{1, 2, 4, 8, 16, 32};
constexpr std::array<Extended, 2> kBeltPitch{Extended::fromInteger(3),
                                             Extended::fromInteger(2)};  // HTD-3M, GT2: mm per tooth
constexpr int kMaxTypedFactor = 256;

CalcFailure failure(std::string message, bool cleared) { return CalcFailure{std::move(message), cleared}; }

Result<int, Error> inRange(std::string_view text, int max) {
    auto value = parseInteger(text);
    if (!value) return value.error();
    if (value.value() < 0 || value.value() > max)
        return quotedError(text, " liegt nicht im gültigen Bereich von 0 bis " + std::to_string(max));
    return value.value();
}

// A factor typed into the microstepping selector: "64x", "10", " 25X ".
Result<int, Error> typedFactor(std::string_view text) {
    std::size_t i = skipBlanks(text, 0);
    const std::size_t first = i;
    int factor = 0;
    for (; i < text.size() && isDigit(text[i]) && factor <= kMaxTypedFactor; ++i)
        factor = factor * 10 + (text[i] - '0');
    const bool digits = i > first;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) ++i;
    if (!digits || skipBlanks(text, i) != text.size() || factor < 1 || factor > kMaxTypedFactor)
        return quotedError(text, " ist kein gültiger Microstepping-Faktor");
    return factor;
}

// n / divisor with the floating-point errors a calculation can end in.
Result<double, Error> quotient(std::int32_t n, Extended divisor) {
    if (divisor.isZero()) return Error{n == 0 ? "Ungültige Gleitkommaoperation" : "Gleitkommadivision durch Null"};
    const Extended q = divide(Extended::fromInteger(static_cast<std::uint64_t>(n)), divisor);
    if (overflowsDouble(q)) return Error{"Gleitkommaüberlauf"};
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

AxisLines lines(double spmm, std::int32_t spu, double mmpu) {
    return AxisLines{line({}, spmm, kStepsPerMm), line(kStepsPerRevolution, static_cast<double>(spu), {}),
                     line(kMmPerRevolution, mmpu, {})};
}

}  // namespace

Result<int> microsteppingFactor(int index, std::string_view text) {
    if (index >= 0 && index < static_cast<int>(kMicrostepping.size()))
        return kMicrostepping[static_cast<std::size_t>(index)];
    return typedFactor(text);
}

std::string errorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

Result<AxisLines, CalcFailure> calculate(const AxisData& axis) {
    const auto msteps = inRange(axis.motorSteps, kMaxMotorSteps);
    if (!msteps) return failure(msteps.error().message, false);
    const auto factor = microsteppingFactor(axis.microIndex, axis.microText);
    if (!factor) return failure(factor.error().message, false);
    const auto steigung = parseReal(axis.pitch);
    if (!steigung) return failure(steigung.error().message, false);

    // From here on the result boxes are empty.
    const std::int32_t n = msteps.value() * factor.value();  // at most kMaxMotorSteps * 256: exact
    if (axis.drive == Drive::LeadScrew) {
        const auto spmm = quotient(n, Extended::fromDouble(steigung.value()));
        if (!spmm) return failure(spmm.error().message, true);
        return lines(spmm.value(), n, steigung.value());
    }

    if (axis.beltIndex < 0 || axis.beltIndex >= static_cast<int>(kBeltPitch.size()))
        return failure(quotedError(axis.beltText, " ist kein gültiges Riemenprofil").message, true);
    const auto pullyz = inRange(axis.teeth, kMaxPulleyTeeth);
    if (!pullyz) return failure(pullyz.error().message, true);
    const Extended d = multiply(Extended::fromInteger(static_cast<std::uint64_t>(pullyz.value())),
                                kBeltPitch[static_cast<std::size_t>(axis.beltIndex)]);
    const auto spmm = quotient(n, d);
    if (!spmm) return failure(spmm.error().message, true);
    return lines(spmm.value(), n, toDouble(d));
}

}  // namespace talvero
