/*
 * Reads the command line's drive, ratio and calibration texts into exact rationals and derives
 * steps per mm, precision and step rate from them. readDrive picks one AnyDrive alternative from
 * DriveTexts, keeping typed numbers in decimal form. travelPerTurn visits that alternative with
 * Travel, and exactAxis combines the travel with the motor's microsteps and the ratio's reduction.
 * Named screws are recognised by prefix: TR, then the ball-screw series, then M, and otherwise as
 * an inch thread. Divisions by a travel, threads per inch or steps/mm go through divideExactly,
 * which turns a zero divisor into the window's failure.
 */
#include "drive.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "chars.h"
#include "failures.h"
#include "numtext.h"

namespace talvero {

namespace {

// Removes a leading prefix (ignoring case) from text; false if it is not there.
bool consumePrefix(std::string_view& text, std::string_view prefix) {
    // The text is shortened only on a match, so a failed try leaves it intact for the next prefix.
    if (text.size() < prefix.size() || !sameIgnoringCase(text.substr(0, prefix.size()), prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// "12", "2.5", ".5": digits with at most one '.', nothing else. Empty for
// anything else or for zero.
std::optional<Rational> plainPositive(std::string_view text) {
    // The character check refuses signs, blanks and exponents that parseExactReal would accept, so
    // "1e3" and " 5" fail here.
    const auto points = std::count(text.begin(), text.end(), '.');
    if (text.empty() || points > 1 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; }))
        return std::nullopt;
    auto value = parseExactReal(text);
    // ".", "0" and "0.0" all parse as zero and are refused.
    if (!value || value.value().isZero()) return std::nullopt;
    return value.value();
}

// Reads a plain positive number at the start of text up to the first
// character that cannot be part of one.
std::optional<Rational> leadingPositive(std::string_view& text) {
    // The run stops at the first character that is neither a digit nor '.': for "8x1" it is "8",
    // leaving "x1". If the run is not a valid positive, as with "0" or "1.2.3", text stays
    // untouched.
    const auto* const end = std::find_if(text.begin(), text.end(), [](char c) { return !isDigit(c) && c != '.'; });
    const auto length = static_cast<std::size_t>(end - text.begin());
    auto value = plainPositive(text.substr(0, length));
    if (value) text.remove_prefix(length);
    return value;
}

}  // namespace

namespace {

// A rest equal to a table size gives that size's coarse pitch. Otherwise the form is
// "<size>x<pitch>", where the size only has to be a plain positive and the pitch must be the whole
// remainder: "8x1.25" gives 1.25.
std::optional<Rational> metricLead(std::string_view rest) {
    for (const auto& coarse : kMetricCoarsePitches)
        if (rest == coarse.size) return coarse.pitch();
    if (!leadingPositive(rest)) return std::nullopt;
    if (!consumePrefix(rest, "x")) return std::nullopt;
    return plainPositive(rest);
}

// "8x8" returns lead 8 directly. "8x8(P2)" reads pitch 2, and 8 ÷ 2 = 4 is whole, so the result is
// 8. "8x8P3" fails because 8 ÷ 3 is not whole. "8x8(P2" fails for the missing ')'.
std::optional<Rational> trapezoidalLead(std::string_view rest) {
    if (!leadingPositive(rest) || !consumePrefix(rest, "x")) return std::nullopt;
    auto lead = leadingPositive(rest);
    if (!lead || rest.empty()) return lead;
    const bool parenthesised = consumePrefix(rest, "(");
    if (!consumePrefix(rest, "p")) return std::nullopt;
    const auto pitch = leadingPositive(rest);
    if (!pitch || (parenthesised && !consumePrefix(rest, ")")) || !rest.empty()) return std::nullopt;
    if (!(*lead / *pitch).isWhole()) return std::nullopt;  // the starts are a whole number
    return lead;
}

// Only the last two of the four digits count: "1605" gives 5, and "1600" fails.
std::optional<Rational> ballScrewLead(std::string_view rest) {
    if (rest.size() != 4 || !std::all_of(rest.begin(), rest.end(), isDigit)) return std::nullopt;
    const int lead = (rest[2] - '0') * 10 + (rest[3] - '0');
    if (lead == 0) return std::nullopt;
    return Rational(lead);
}

// "<size>-<tpi>[ Acme]": the size ("5/16", "#10", "0.5") says nothing of the lead.
std::optional<Rational> inchThreadLead(std::string_view name) {
    // The '#' is optional. "5/16-18" reads 5, then "/16", then tpi 18, which gives 25.4 ÷ 18 =
    // 127/90 mm. Anything after the tpi other than " acme" (in any case) fails.
    consumePrefix(name, "#");
    if (!leadingPositive(name)) return std::nullopt;
    if (consumePrefix(name, "/") && !leadingPositive(name)) return std::nullopt;
    if (!consumePrefix(name, "-")) return std::nullopt;
    const auto tpi = leadingPositive(name);
    if (!tpi) return std::nullopt;
    if (!name.empty() && !sameIgnoringCase(name, " acme")) return std::nullopt;
    return mmPerInch() / *tpi;
}

// "<text>" trimmed of U+0020 blanks.
std::string_view trimmed(std::string_view text) {
    // An all-blank text gives an empty view, because first reaches the end.
    const std::size_t first = skipBlanks(text, 0);
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// A positive number by the real conversion's grammar.
std::optional<Rational> positiveReal(std::string_view text) {
    // This uses the full grammar, so " 2e1 " reads as 20; negative values and zero are refused.
    auto value = parseExactReal(text);
    if (!value || value.value().isNegative() || value.value().isZero()) return std::nullopt;
    return value.value();
}

// "<a>:<b>", both positive.
std::optional<std::pair<Rational, Rational>> positivePair(std::string_view text) {
    // Only the first ':' splits, so "1:2:3" leaves "2:3" for b, which fails.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto a = positiveReal(text.substr(0, colon));
    auto b = positiveReal(text.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{std::move(*a), std::move(*b)};
}

}  // namespace

Result<AnyDrive> readDrive(const DriveTexts& texts) {
    // Without a starts text the thread has one start. The text is read only on the branches that
    // use it, so a bad starts text is never reported for a lead or named screw.
    const auto starts = [&texts]() -> Result<int> {
        return texts.starts ? readThreadStarts(*texts.starts) : Result<int>(1);
    };
    // These are checked in order: lead, then tpi, then name, then pitch. The first one present
    // decides, and the others are ignored.
    if (texts.drive == Drive::LeadScrew) {
        if (texts.lead) {
            const auto lead = scanReal(*texts.lead);
            if (!lead) return lead.error();
            return AnyDrive{ScrewLead{lead.value()}};
        }
        if (texts.tpi) {
            const auto tpi = scanReal(*texts.tpi);
            if (!tpi) return tpi.error();
            const auto count = starts();
            if (!count) return count.error();
            return AnyDrive{InchThread{tpi.value(), count.value()}};
        }
        if (texts.named) return AnyDrive{*texts.named};
        const auto pitch = scanReal(texts.pitch);
        if (!pitch) return pitch.error();
        // Any starts text at all, even "1", makes a MultiStartScrew.
        if (!texts.starts) return AnyDrive{ScrewPitch{pitch.value()}};
        const auto count = starts();
        if (!count) return count.error();
        return AnyDrive{MultiStartScrew{pitch.value(), count.value()}};
    }
    // A typed belt pitch takes precedence, and the profile name is then not looked up. Teeth are
    // read last, so a bad pitch or profile is reported before bad teeth.
    std::optional<DecimalForm> pitch;
    const BeltProfile* profile = nullptr;
    if (texts.beltPitch) {
        const auto typed = scanReal(*texts.beltPitch);
        if (!typed) return typed.error();
        pitch = typed.value();
    } else {
        profile = beltProfileNamed(texts.belt);
        if (profile == nullptr) return failures::notABeltProfile(texts.belt);
    }
    const auto teeth = readPulleyTeeth(texts.teeth);
    if (!teeth) return teeth.error();
    if (pitch) return AnyDrive{BeltByPitch{*pitch, teeth.value()}};
    return AnyDrive{BeltByProfile{profile, teeth.value()}};
}

Rational mmPerInch() { return Rational::fraction(254, 10); }

std::optional<Rational> namedScrewLead(std::string_view name) {
    std::string_view rest = name;
    if (consumePrefix(rest, "TR")) return trapezoidalLead(rest);
    for (const std::string_view ball : {"SFU", "SFK", "SFE", "DFU"})
        if (consumePrefix(rest, ball)) return ballScrewLead(rest);
    if (consumePrefix(rest, "M")) return metricLead(rest);
    return inchThreadLead(name);
}

Result<int> readThreadStarts(std::string_view text) { return parseIntegerIn(text, 1, kMaxThreadStarts); }

// The stages multiply driven ÷ motor: "1:5,16:60" gives 1 × 5/1 = 5, then 5 × 60/16 = 18.75. An
// empty stage, as after a trailing ',', has no ':' and fails.
Result<Ratio> readRatio(std::string_view text) {
    const auto fail = [text] { return failures::notARatio(text); };
    Ratio ratio{Rational(1), {}};
    std::string_view rest = text;
    for (;;) {
        const auto comma = rest.find(',');
        const std::string_view stage = rest.substr(0, comma);
        const auto colon = stage.find(':');
        const auto sides = positivePair(stage);
        // The count is checked before each push, so the stage after the sixteenth fails.
        if (!sides || ratio.stages.size() == kMaxRatioStages) return fail();
        ratio.reduction = ratio.reduction * sides->second / sides->first;
        // colon is valid here because positivePair has already found it.
        ratio.stages.push_back({trimmed(stage.substr(0, colon)), trimmed(stage.substr(colon + 1))});
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return ratio;
}

Result<Rational> divideExactly(const Rational& a, const Rational& b) {
    // a being zero selects the 0 ÷ 0 message.
    if (b.isZero()) return failures::divisionByZero(a.isZero());
    return a / b;
}

// With 3200 microsteps, travel 8 and reduction 3, this gives 3200 × 3 ÷ 8 = 1200 steps/mm and 8 ÷
// 3 mm per motor revolution.
Result<ExactAxis> exactAxis(std::int32_t microstepsPerRevolution, const Rational& travelPerTurn,
                            const Rational& reduction) {
    const Rational n(microstepsPerRevolution);
    const auto stepsPerMm = divideExactly(n * reduction, travelPerTurn);
    if (!stepsPerMm) return stepsPerMm.error();
    return ExactAxis{stepsPerMm.value(), microstepsPerRevolution, travelPerTurn / reduction};
}

namespace {

// The travel of each kind of drive.
struct Travel {
    // A named screw's lead was computed when its name was read. An inch thread gives starts × 25.4
    // ÷ tpi, and a belt gives teeth × pitch, e.g. 20 × 2 = 40 mm per turn.
    Result<Rational> operator()(const ScrewPitch& screw) const { return exactValue(screw.pitch); }
    Result<Rational> operator()(const MultiStartScrew& screw) const {
        return exactValue(screw.pitch) * Rational(screw.starts);
    }
    Result<Rational> operator()(const NamedScrew& screw) const { return screw.lead; }
    Result<Rational> operator()(const ScrewLead& screw) const { return exactValue(screw.lead); }
    Result<Rational> operator()(const InchThread& thread) const {
        return divideExactly(mmPerInch() * Rational(thread.starts), exactValue(thread.threadsPerInch));
    }
    Result<Rational> operator()(const BeltByProfile& belt) const {
        return Rational(belt.teeth) * belt.profile->pitch();
    }
    Result<Rational> operator()(const BeltByPitch& belt) const { return Rational(belt.teeth) * exactValue(belt.pitch); }
};

}  // namespace

Result<Rational> travelPerTurn(const AnyDrive& drive) { return std::visit(Travel{}, drive); }

Result<ExactAxis> exactAxis(const Axis& axis) {
    const auto travel = travelPerTurn(axis.drive);
    if (!travel) return travel.error();
    // Without a ratio the reduction is 1.
    return exactAxis(axis.motor.microstepsPerRevolution(), travel.value(),
                     axis.reduction ? axis.reduction->reduction : Rational(1));
}

Result<Calibration> readCalibration(std::string_view commandedMeasured) {
    auto distances = positivePair(commandedMeasured);
    if (!distances) return failures::notACalibration(commandedMeasured);
    return Calibration{std::move(distances->first), std::move(distances->second)};
}

// If a move of 100 went 98 at 80 steps/mm, the result is 80 × 100 ÷ 98 = 4000/49: an axis that
// fell short gets more steps.
Rational calibrated(const Rational& currentStepsPerMm, const Calibration& calibration) {
    return currentStepsPerMm * calibration.commanded / calibration.measured;
}

Result<Rational> calibrate(const Rational& currentStepsPerMm, std::string_view commandedMeasured) {
    const auto calibration = readCalibration(commandedMeasured);
    if (!calibration) return calibration.error();
    return calibrated(currentStepsPerMm, calibration.value());
}

Result<Precision> precisionOf(const Rational& stepsPerMm, std::int32_t microstepping) {
    const Rational umPerMm(1000);
    // For 4000/49 steps/mm this gives 1000 × 49 ÷ 4000 = 12.25 µm per microstep, and 196 µm per
    // full step at 16 microsteps.
    const auto umPerMicrostep = divideExactly(umPerMm, stepsPerMm);
    if (!umPerMicrostep) return umPerMicrostep.error();
    const auto written = shown(stepsPerMm);
    if (!written) return failures::overflow();
    // A move of 1 m takes written × 1000 steps, each stepsPerMm-th of a mm.
    const Rational umPerMetre(1'000'000);
    // For 4000/49 ≈ 81.6326531 shown as 81.633, the error is about +4.25 µm per metre: the axis
    // goes slightly too far.
    const Rational error = (written->value - stepsPerMm) / stepsPerMm * umPerMetre;
    return Precision{umPerMicrostep.value() * Rational(microstepping), umPerMicrostep.value(), stepsPerMm.isWhole(),
                     error};
}

// At 400 steps/mm and 3000 mm/min this gives 400 × 3000 ÷ 60 = 20000 microsteps per second.
Rational stepRate(const Rational& stepsPerMm, const Rational& feedMmPerMinute) {
    return stepsPerMm * feedMmPerMinute / Rational(60);
}

Rational defaultStepRateLimit() { return Rational(30'000); }

}  // namespace talvero
