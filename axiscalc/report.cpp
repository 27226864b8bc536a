#include "report.h"

#include <utility>

#include "drive.h"
#include "numtext.h"
#include "rational.h"
#include "shortest.h"

namespace talvero {

namespace {

// Collects the lines; the first failure of a number's text stops it.
class Lines {
public:
    void add(std::string_view head, const Rational& value, std::string_view tail) {
        if (failure_) return;
        auto text = formatExact(value);
        if (!text) {
            failure_ = text.error();
            return;
        }
        add(head, text.value(), tail);
    }
    void add(std::string_view head, std::string_view text, std::string_view tail) {
        if (failure_) return;
        text_ += head;
        text_ += text;
        text_ += tail;
        text_ += '\n';
    }
    void addRaw(const std::string& lines) {
        if (!failure_) text_ += lines;
    }
    // A number's text, or empty after a failure.
    std::string number(const Rational& value) {
        if (failure_) return {};
        auto text = formatExact(value);
        if (!text) {
            failure_ = text.error();
            return {};
        }
        return text.value();
    }
    [[nodiscard]] Result<std::string> done() && {
        if (failure_) return std::move(*failure_);
        return std::move(text_);
    }

private:
    std::string text_;
    std::optional<Error> failure_;
};

const char* yesNo(bool yes) { return yes ? "ja" : "nein"; }

}  // namespace

Result<Report> exactReport(const ExactRequest& request) {
    const std::int32_t n = request.motor.microstepsPerRevolution();

    Lines lines;
    Rational stepsPerMm;
    Ratio ratio{Rational(1), {}};
    if (request.current) {
        stepsPerMm = *request.current;
        // Its steps per inch; after a calibration, the calibrated ones.
        if (request.perInch && !request.calibration) lines.add({}, stepsPerMm * mmPerInch(), " step/in");
    } else {
        const auto axis = exactAxis(*request.axis);
        if (!axis) return axis.error();
        if (request.axis->reduction) ratio = *request.axis->reduction;
        stepsPerMm = axis.value().stepsPerMm;
        lines.add({}, stepsPerMm, " step/mm");
        lines.add("Steps/Umdrehung: ", formatFixed(static_cast<double>(n)), {});
        lines.add("mm/Umdrehung: ", axis.value().mmPerRevolution, {});
        if (request.perInch) {
            lines.add({}, stepsPerMm * mmPerInch(), " step/in");
            lines.add("in/Umdrehung: ", axis.value().mmPerRevolution / mmPerInch(), {});
        }
    }

    if (request.calibration) {
        stepsPerMm = calibrated(stepsPerMm, *request.calibration);
        lines.add("Kalibriert: ", stepsPerMm, " step/mm");
        if (request.perInch) lines.add("Kalibriert: ", stepsPerMm * mmPerInch(), " step/in");
    }
    const std::optional<Rational>& feed = request.feed;
    const Rational& limit = request.stepRateLimit;

    // The firmware's number, as the firmware will hold it.
    std::optional<HeldNumber> held;
    Rational firmwareExact;
    if (request.firmware) {
        // Klipper's rotation distance: per turn of the motor, or with a
        // reduction (given as gear_ratio) per turn of the last gear.
        const auto rotation = divideExactly(Rational(n) * ratio.reduction, stepsPerMm);
        if (!rotation) return rotation.error();
        firmwareExact = takesRotationDistance(*request.firmware) ? rotation.value() : stepsPerMm;
        auto read = shortestHeld(firmwareExact, firmwareReading(*request.firmware));
        if (!read) return read.error();
        held = read.value();
    }

    if (request.precision) {
        const auto precision = precisionOf(stepsPerMm, request.motor.microstepping);
        if (!precision) return precision.error();
        lines.add("µm/Vollschritt: ", precision.value().umPerFullStep, {});
        lines.add("µm/Mikroschritt: ", precision.value().umPerMicrostep, {});
        lines.add("step/mm ganzzahlig: ", yesNo(precision.value().whole), {});
        if (request.perInch) lines.add("step/in ganzzahlig: ", yesNo((stepsPerMm * mmPerInch()).isWhole()), {});
        lines.add("Abweichung durch Rundung: ", precision.value().roundingUmPerMetre, " µm/m");
        if (held) {
            // A move of 1 m takes the firmware's steps per mm × 1000 steps
            // of the exact ones' length: its error in µm.
            const bool rotation = takesRotationDistance(*request.firmware);
            const auto factor =
                rotation ? divideExactly(firmwareExact, held->held) : divideExactly(held->held, firmwareExact);
            if (!factor) return factor.error();
            lines.add("Abweichung der Firmware-Zeile: ", (factor.value() - Rational(1)) * Rational(1'000'000), " µm/m");
        }
    }
    std::optional<StepRateWarning> warning;
    if (feed) {
        const Rational rate = stepRate(stepsPerMm, *feed);
        lines.add("Steps/Sekunde: ", rate, {});
        if (rate.magnitude() > limit) warning = StepRateWarning{lines.number(rate), lines.number(limit)};
    }
    if (held) {
        const bool rotation = takesRotationDistance(*request.firmware);
        const FirmwareValues values{
            request.axisLetter,      rotation ? std::string() : held->text, rotation ? held->text : std::string(),
            request.motor.fullSteps, request.motor.microstepping,           ratio.stages};
        lines.addRaw(firmwareLines(*request.firmware, values));
    }
    auto text = std::move(lines).done();
    if (!text) return text.error();
    return Report{text.value(), std::move(warning)};
}

}  // namespace talvero
