#include "options.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "chars.h"
#include "drive.h"
#include "failures.h"
#include "messages.h"
#include "numtext.h"
#include "rational.h"
#include "tables.h"

namespace talvero {
namespace {

enum class Option {
    Steps,
    Micro,
    Screw,
    Belt,
    Teeth,
    Help,
    Version,
    Lead,
    Starts,
    Tpi,
    BeltPitch,
    Ratio,
    PerInch,
    Precision,
    Calibrate,
    Current,
    Firmware,
    Axis,
    Feed,
    MaxRate,
    Count
};
struct OptionRule {
    std::string_view name;
    Option option;
    bool takesValue;
};
constexpr std::array<OptionRule, 21> kOptions = {{
    {"--steps", Option::Steps, true},
    {"--micro", Option::Micro, true},
    {"--screw", Option::Screw, true},
    {"--belt", Option::Belt, true},
    {"--teeth", Option::Teeth, true},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
    {"--lead", Option::Lead, true},
    {"--starts", Option::Starts, true},
    {"--tpi", Option::Tpi, true},
    {"--belt-pitch", Option::BeltPitch, true},
    {"--ratio", Option::Ratio, true},
    {"--per-inch", Option::PerInch, false},
    {"--precision", Option::Precision, false},
    {"--calibrate", Option::Calibrate, true},
    {"--current", Option::Current, true},
    {"--firmware", Option::Firmware, true},
    {"--axis", Option::Axis, true},
    {"--feed", Option::Feed, true},
    {"--max-rate", Option::MaxRate, true},
}};

const OptionRule* ruleNamed(std::string_view name) {
    const auto* const rule =
        std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionRule& r) { return r.name == name; });
    return rule == kOptions.end() ? nullptr : rule;
}

std::string_view nameOf(Option option) {
    return std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionRule& r) { return r.option == option; })
        ->name;
}

// An argument that names an option (or gives one its value after '='):
// not the value of the option before it.
bool namesAnOption(std::string_view arg) {
    return arg.starts_with("-") && ruleNamed(arg.substr(0, arg.find('='))) != nullptr;
}

UsageError usage(const char* pattern, std::vector<std::string> arguments) { return {pattern, std::move(arguments)}; }

// Options that cannot be given together, the first pair found decides.
// --screw with --belt comes first: the window's two drives.
constexpr std::array<std::pair<Option, Option>, 18> kExclusive{{
    {Option::Screw, Option::Belt},
    {Option::Screw, Option::Lead},
    {Option::Screw, Option::Tpi},
    {Option::Lead, Option::Tpi},
    {Option::Belt, Option::BeltPitch},
    {Option::Screw, Option::BeltPitch},
    {Option::Lead, Option::Belt},
    {Option::Lead, Option::BeltPitch},
    {Option::Tpi, Option::Belt},
    {Option::Tpi, Option::BeltPitch},
    {Option::Current, Option::Screw},
    {Option::Current, Option::Lead},
    {Option::Current, Option::Tpi},
    {Option::Current, Option::Starts},
    {Option::Current, Option::Belt},
    {Option::Current, Option::BeltPitch},
    {Option::Current, Option::Teeth},
    {Option::Current, Option::Ratio},
}};

// What --current stands in for the axis for: one of them is needed.
constexpr std::array<Option, 5> kCurrentServes{Option::Calibrate, Option::Precision, Option::Feed, Option::Firmware,
                                               Option::PerInch};

// What sets a machine up or reports on its steps/mm: made only of values
// above zero.
constexpr std::array<Option, 4> kNeedPositive{Option::Firmware, Option::Calibrate, Option::Precision, Option::Feed};

// Whether a text reads as a number, and that number is zero or below.
bool readsAsNotPositive(std::string_view text) {
    const auto value = parseExactReal(text);
    return value && (value.value().isNegative() || value.value().isZero());
}

// An option and the one it cannot do without.
constexpr std::array<std::pair<Option, Option>, 3> kNeeds{{
    {Option::Axis, Option::Firmware},
    {Option::Firmware, Option::Axis},
    {Option::MaxRate, Option::Feed},
}};

}  // namespace

Result<AxisOptions, UsageError> parseOptions(std::span<const std::string_view> args) {
    AxisOptions options;
    std::array<bool, static_cast<std::size_t>(Option::Count)> seen{};
    const auto given = [&seen](Option option) { return seen[static_cast<std::size_t>(option)]; };
    std::string axisText;
    std::string firmwareText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--") && arg != "-h") return usage(N_("unexpected argument '%s'"), {std::string(arg)});
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionRule* const rule = ruleNamed(name);
        if (rule == nullptr) return usage(N_("unknown option '%s'"), {std::string(name)});
        auto& wasSeen = seen[static_cast<std::size_t>(rule->option)];
        if (wasSeen) return usage(N_("option '%s' given twice"), {std::string(name)});
        wasSeen = true;

        std::string value;
        if (!rule->takesValue) {
            if (equals != std::string_view::npos) return usage(N_("option '%s' takes no value"), {std::string(name)});
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && !namesAnOption(args[i + 1])) {
            value = args[++i];  // taken as it is, even if it starts with "--"
        } else {
            return usage(N_("option '%s' needs a value"), {std::string(name)});
        }
        switch (rule->option) {
            case Option::Steps: options.steps = std::move(value); break;
            case Option::Micro: options.micro = std::move(value); break;
            case Option::Screw:
                options.drive = Drive::LeadScrew;
                if (auto lead = namedScrewLead(value)) {
                    options.namedScrew = NamedScrewOption{std::move(value), std::move(*lead)};
                } else {
                    options.pitch = std::move(value);
                }
                break;
            case Option::Belt:
                options.beltGiven = true;
                options.belt = std::move(value);
                break;
            case Option::Teeth: options.teeth = std::move(value); break;
            case Option::Help: options.help = true; break;
            case Option::Version: options.version = true; break;
            case Option::Lead:
                options.drive = Drive::LeadScrew;
                options.lead = std::move(value);
                break;
            case Option::Starts: options.starts = std::move(value); break;
            case Option::Tpi:
                options.drive = Drive::LeadScrew;
                options.tpi = std::move(value);
                break;
            case Option::BeltPitch: options.beltPitch = std::move(value); break;
            case Option::Ratio: options.ratio = std::move(value); break;
            case Option::PerInch: options.perInch = true; break;
            case Option::Precision: options.precision = true; break;
            case Option::Calibrate: options.calibrate = std::move(value); break;
            case Option::Current: options.current = std::move(value); break;
            case Option::Firmware: firmwareText = std::move(value); break;
            case Option::Axis: axisText = std::move(value); break;
            case Option::Feed: options.feed = std::move(value); break;
            case Option::MaxRate: options.maxRate = std::move(value); break;
            case Option::Count: break;
        }
    }

    for (const auto& [a, b] : kExclusive) {
        if (given(a) && given(b))
            return usage(N_("options '%s' and '%s' exclude each other"),
                         {std::string(nameOf(a)), std::string(nameOf(b))});
    }
    if (given(Option::Starts) && !given(Option::Screw) && !given(Option::Tpi))
        return usage(N_("option '%s' needs '%s' or '%s'"), {"--starts", "--screw", "--tpi"});
    if (given(Option::Starts) && options.namedScrew)
        return usage(N_("option '%s' needs a pitch, and '%s' names a screw by its lead"),
                     {"--starts", options.namedScrew->name});
    for (const auto& [option, needed] : kNeeds) {
        if (given(option) && !given(needed))
            return usage(N_("option '%s' needs '%s'"), {std::string(nameOf(option)), std::string(nameOf(needed))});
    }
    if (given(Option::Current) && std::none_of(kCurrentServes.begin(), kCurrentServes.end(), given))
        return usage(N_("option '%s' needs '--calibrate', '--precision', '--feed', '--firmware' or '--per-inch'"),
                     {"--current"});
    if (given(Option::Firmware)) {
        options.firmware = firmwareNamed(firmwareText);
        if (!options.firmware)
            return usage(N_("unknown firmware '%s' (%s)"), {firmwareText, std::string(firmwareNames())});
        const std::string_view axes = firmwareAxes(*options.firmware);
        const char letter =
            axisText.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(axisText[0]))) : '?';
        if (axes.find(letter) == std::string_view::npos) {
            if (const auto other = firmwareWithAxis(*options.firmware, letter))
                return usage(N_("firmware '%s' has no axis '%s' (%s); firmware '%s' has it"),
                             {std::string(firmwareName(*options.firmware)), axisText, std::string(axes),
                              std::string(firmwareName(*other))});
            return usage(N_("firmware '%s' has no axis '%s' (%s)"),
                         {std::string(firmwareName(*options.firmware)), axisText, std::string(axes)});
        }
        options.axis = letter;
    }

    // Quantities that only mean something above zero.
    for (const auto& [option, text] :
         {std::pair{Option::Lead, &options.lead}, std::pair{Option::Tpi, &options.tpi},
          std::pair{Option::BeltPitch, &options.beltPitch}, std::pair{Option::Current, &options.current},
          std::pair{Option::Feed, &options.feed}, std::pair{Option::MaxRate, &options.maxRate}}) {
        if (*text && readsAsNotPositive(**text))
            return usage(N_("option '%s' takes only a value above zero, not '%s'"),
                         {std::string(nameOf(option)), **text});
    }
    // The window's fields keep the window's answers, but what a machine is
    // set from is never made of a value that is not above zero.
    const auto* const needsPositive = std::find_if(kNeedPositive.begin(), kNeedPositive.end(), given);
    if (needsPositive != kNeedPositive.end()) {
        const auto refuse = [&](Option option, const std::string& text) {
            return usage(N_("option '%s' takes only a value above zero with '%s', not '%s'"),
                         {std::string(nameOf(option)), std::string(nameOf(*needsPositive)), text});
        };
        const auto steps = parseInteger(options.steps);
        if (steps && steps.value() == 0) return refuse(Option::Steps, options.steps);
        if (given(Option::Screw) && !options.namedScrew && readsAsNotPositive(options.pitch))
            return refuse(Option::Screw, options.pitch);
        const auto teeth = parseInteger(options.teeth);
        if (options.drive == Drive::Belt && !given(Option::Current) && teeth && teeth.value() == 0)
            return refuse(Option::Teeth, options.teeth);
    }
    return options;
}

std::vector<std::string_view> optionNames() {
    std::vector<std::string_view> names;
    names.reserve(kOptions.size());
    for (const auto& rule : kOptions) names.push_back(rule.name);
    return names;
}

AxisData axisFromOptions(const AxisOptions& options) {
    return AxisData{options.steps, microsteppingEntryNamed(options.micro), options.micro, options.pitch,
                    options.drive, windowBeltEntryNamed(options.belt),     options.belt,  options.teeth};
}

bool beyondTheWindow(const AxisOptions& options) {
    const bool windowDrive = options.drive == Drive::LeadScrew
                                 ? !options.namedScrew
                                 : windowBeltEntryNamed(options.belt) >= 0 || beltProfileNamed(options.belt) == nullptr;
    return !windowDrive || options.lead || options.starts || options.tpi || options.beltPitch || options.ratio ||
           options.calibrate || options.current || options.feed || options.maxRate || options.firmware ||
           options.perInch || options.precision;
}

Result<ExactRequest> readExactRequest(const AxisOptions& options) {
    const AxisData fields = axisFromOptions(options);
    const auto optional = [](const std::optional<std::string>& text) {
        return text ? std::optional<std::string_view>(*text) : std::nullopt;
    };
    DriveTexts drive{options.drive, optional(options.lead), optional(options.tpi),       optional(options.starts),
                     std::nullopt,  options.pitch,          optional(options.beltPitch), options.belt,
                     options.teeth};
    if (options.namedScrew) drive.named = NamedScrew{options.namedScrew->name, options.namedScrew->lead};

    ExactRequest request;
    request.firmware = options.firmware;
    request.axisLetter = options.axis;
    request.perInch = options.perInch;
    request.precision = options.precision;
    // Each reading's value into its place; false, and its failure kept,
    // for the first that fails.
    Error failure;
    const auto read = [&failure](auto reading, auto& into) {
        if (!reading) {
            failure = reading.error();
            return false;
        }
        into = reading.value();
        return true;
    };
    if (!read(readMotor(fields.motorSteps, fields.microIndex, fields.microText), request.motor)) return failure;
    if (options.current) {
        if (!read(parseExactReal(*options.current), request.current)) return failure;
    } else {
        AnyDrive kind = ScrewPitch{};
        if (!read(readDrive(drive), kind)) return failure;
        std::optional<Ratio> reduction;
        if (options.ratio && !read(readRatio(*options.ratio), reduction)) return failure;
        request.axis = Axis{request.motor, std::move(kind), std::move(reduction)};
    }
    if (options.calibrate && !read(readCalibration(*options.calibrate), request.calibration)) return failure;
    if (options.feed && !read(parseExactReal(*options.feed), request.feed)) return failure;
    if (options.maxRate && !read(parseExactReal(*options.maxRate), request.stepRateLimit)) return failure;
    return request;
}

Result<std::string> answerOptions(const AxisOptions& options) {
    const AxisData fields = axisFromOptions(options);
    const auto result = calculate(fields);
    if (!result) return Error{errorBoxText(result.error().message)};
    const AxisLines& lines = result.value();
    std::string text;
    for (const std::string_view line :
         {lines.grbl.view(), lines.stepsPerRevolution.view(), lines.mmPerRevolution.view()}) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace talvero
