#include "report.h"

#include <utility>

#include "drive.h"
#include "numtext.h"
#include "rational.h"
#include "shortest.h"

namespace talvero {

namespace {

// The travel per turn of the screw or of the belt's pulley, in mm.
Result<Rational> travelPerTurn(const AxisOptions& options) {
    if (options.drive == Drive::LeadScrew) {
        if (options.lead) {
            auto lead = parseExactReal(*options.lead);
            if (!lead) return lead.error();
            return lead.value();
        }
        if (options.tpi) {
            const auto tpi = parseExactReal(*options.tpi);
            if (!tpi) return tpi.error();
            const auto starts = options.starts ? readThreadStarts(*options.starts) : Result<int>(1);
            if (!starts) return starts.error();
            return divideExactly(mmPerInch() * Rational(starts.value()), tpi.value());
        }
        if (auto named = namedScrewLead(options.pitch)) return std::move(*named);
        auto typed = parseExactReal(options.pitch);
        if (!typed) return typed.error();
        const auto starts = options.starts ? readThreadStarts(*options.starts) : Result<int>(1);
        if (!starts) return starts.error();
        return typed.value() * Rational(starts.value());
    }
    Rational pitch;
    if (options.beltPitch) {
        auto typed = parseExactReal(*options.beltPitch);
        if (!typed) return typed.error();
        pitch = typed.value();
    } else if (auto profile = beltProfilePitch(options.belt)) {
        pitch = std::move(*profile);
    } else {
        return quotedError(options.belt, " ist kein gültiges Riemenprofil");
    }
    const auto teeth = readPulleyTeeth(options.teeth);
    if (!teeth) return teeth.error();
    return Rational(teeth.value()) * pitch;
}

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

Result<Report> exactReport(const AxisOptions& options) {
    const AxisData fields = axisFromOptions(options);
    const auto motor = readMotor(fields.motorSteps, fields.microIndex, fields.microText);
    if (!motor) return motor.error();
    const std::int32_t n = motor.value().microstepsPerRevolution();

    Lines lines;
    Rational stepsPerMm;
    Ratio ratio{Rational(1), {}};
    if (options.current) {
        auto current = parseExactReal(*options.current);
        if (!current) return current.error();
        stepsPerMm = current.value();
        // Its steps per inch; after a calibration, the calibrated ones.
        if (options.perInch && !options.calibrate) lines.add({}, stepsPerMm * mmPerInch(), " step/in");
    } else {
        const auto travel = travelPerTurn(options);
        if (!travel) return travel.error();
        if (options.ratio) {
            auto read = readRatio(*options.ratio);
            if (!read) return read.error();
            ratio = read.value();
        }
        const auto axis = exactAxis(n, travel.value(), ratio.reduction);
        if (!axis) return axis.error();
        stepsPerMm = axis.value().stepsPerMm;
        lines.add({}, stepsPerMm, " step/mm");
        lines.add("Steps/Umdrehung: ", formatFixed(static_cast<double>(n)), {});
        lines.add("mm/Umdrehung: ", axis.value().mmPerRevolution, {});
        if (options.perInch) {
            lines.add({}, stepsPerMm * mmPerInch(), " step/in");
            lines.add("in/Umdrehung: ", axis.value().mmPerRevolution / mmPerInch(), {});
        }
    }

    if (options.calibrate) {
        auto calibrated = calibrate(stepsPerMm, *options.calibrate);
        if (!calibrated) return calibrated.error();
        stepsPerMm = calibrated.value();
        lines.add("Kalibriert: ", stepsPerMm, " step/mm");
        if (options.perInch) lines.add("Kalibriert: ", stepsPerMm * mmPerInch(), " step/in");
    }
    std::optional<Rational> feed;
    if (options.feed) {
        auto read = parseExactReal(*options.feed);
        if (!read) return read.error();
        feed = read.value();
    }
    Rational limit = defaultStepRateLimit();
    if (options.maxRate) {
        auto read = parseExactReal(*options.maxRate);
        if (!read) return read.error();
        limit = read.value();
    }

    // The firmware's number, as the firmware will hold it.
    std::optional<HeldNumber> held;
    Rational firmwareExact;
    if (options.firmware) {
        // Klipper's rotation distance: per turn of the motor, or with a
        // reduction (given as gear_ratio) per turn of the last gear.
        const auto rotation = divideExactly(Rational(n) * ratio.reduction, stepsPerMm);
        if (!rotation) return rotation.error();
        firmwareExact = takesRotationDistance(*options.firmware) ? rotation.value() : stepsPerMm;
        auto read = shortestHeld(firmwareExact, firmwareReading(*options.firmware));
        if (!read) return read.error();
        held = read.value();
    }

    if (options.precision) {
        const auto precision = precisionOf(stepsPerMm, motor.value().microstepping);
        if (!precision) return precision.error();
        lines.add("µm/Vollschritt: ", precision.value().umPerFullStep, {});
        lines.add("µm/Mikroschritt: ", precision.value().umPerMicrostep, {});
        lines.add("step/mm ganzzahlig: ", yesNo(precision.value().whole), {});
        if (options.perInch) lines.add("step/in ganzzahlig: ", yesNo((stepsPerMm * mmPerInch()).isWhole()), {});
        lines.add("Abweichung durch Rundung: ", precision.value().roundingUmPerMetre, " µm/m");
        if (held) {
            // A move of 1 m takes the firmware's steps per mm × 1000 steps
            // of the exact ones' length: its error in µm.
            const bool rotation = takesRotationDistance(*options.firmware);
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
        const bool rotation = takesRotationDistance(*options.firmware);
        const FirmwareValues values{options.axis,
                                    rotation ? std::string() : held->text,
                                    rotation ? held->text : std::string(),
                                    motor.value().fullSteps,
                                    motor.value().microstepping,
                                    ratio.stages};
        lines.addRaw(firmwareLines(*options.firmware, values));
    }
    auto text = std::move(lines).done();
    if (!text) return text.error();
    return Report{text.value(), std::move(warning)};
}

}  // namespace talvero
