/*
 * Parses command-line options for one axis into the window's field values and answers them as the
 * window would. parseOptions walks the arguments once and fills an AxisOptions whose fields start
 * at the window's defaults. axisFromOptions turns those fields into AxisData, resolving selector
 * texts to entry indexes through the entry tables. answerOptions runs the calculation on that data
 * and returns either its three lines or the error box's text.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace talvero {
namespace {

// The selectors' entries, as in the window's form.
constexpr std::array<std::string_view, 6> kMicroEntries = {"1x", "2x", "4x", "8x", "16x", "32x"};
// An entry's position is the index handed on as the selection: "HTD-3M" is 0 and "GT2" is 1.
constexpr std::array<std::string_view, 2> kBeltEntries = {"HTD-3M", "GT2"};

// ASCII case is enough: every entry is ASCII.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The cast to unsigned char is needed because std::tolower accepts only values representable
    // as unsigned char (or EOF); a negative char would be undefined behaviour.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns the entry's position, or -1 when the text names none: "16X" gives 4, and "10x" gives -1.
template <std::size_t N>
int entryNamed(const std::array<std::string_view, N>& entries, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (sameIgnoringCase(entries[i], text)) return static_cast<int>(i);
    }
    return -1;
}

enum class Option { Steps, Micro, Screw, Belt, Teeth, Help, Version };
struct OptionRule {
    std::string_view name;
    Option option;
    bool takesValue;
};
// Only --help and --version take no value. An option's position in this table is also its slot in
// parseOptions' seen flags.
constexpr std::array<OptionRule, 7> kOptions = {{
    {"--steps", Option::Steps, true},
    {"--micro", Option::Micro, true},
    {"--screw", Option::Screw, true},
    {"--belt", Option::Belt, true},
    {"--teeth", Option::Teeth, true},
    {"--help", Option::Help, false},
    {"--version", Option::Version, false},
}};

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace

Result<AxisOptions, std::string> parseOptions(std::span<const std::string_view> args) {
    AxisOptions options;
    // Holds one flag per table entry, so an option given a second time is rejected, whether it is
    // written as "--steps 200" or "--steps=200".
    std::array<bool, kOptions.size()> seen{};
    bool screw = false;
    bool belt = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with("--")) return "unexpected argument " + quoted(arg);
        // With "--steps=200" the name is "--steps" and the value is "200". Without '=', substr
        // takes the whole argument as the name.
        const auto equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const auto* const rule =
            std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionRule& r) { return r.name == name; });
        if (rule == kOptions.end()) return "unknown option " + quoted(name);
        const auto index = static_cast<std::size_t>(rule - kOptions.begin());
        if (seen[index]) return "option " + quoted(name) + " given twice";
        seen[index] = true;

        std::string value;
        if (!rule->takesValue) {
            if (equals != std::string_view::npos) return "option " + quoted(name) + " takes no value";
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];  // taken as it is, even if it starts with "--"
        } else {
            return "option " + quoted(name) + " needs a value";
        }
        switch (rule->option) {
            case Option::Steps: options.steps = std::move(value); break;
            case Option::Micro: options.micro = std::move(value); break;
            case Option::Screw:
                screw = true;
                // Only --screw changes the drive; --belt just sets the belt text and leaves the
                // drive at its default, Belt.
                options.drive = Drive::LeadScrew;
                options.pitch = std::move(value);
                break;
            case Option::Belt:
                belt = true;
                options.belt = std::move(value);
                break;
            case Option::Teeth: options.teeth = std::move(value); break;
            case Option::Help: options.help = true; break;
            case Option::Version: options.version = true; break;
        }
    }
    // Checked after the loop, so the pair is caught in either order, but only once every argument
    // has passed the checks above.
    if (screw && belt) return std::string("options '--screw' and '--belt' exclude each other");
    return options;
}

AxisData axisFromOptions(const AxisOptions& options) {
    return AxisData{options.steps, entryNamed(kMicroEntries, options.micro), options.micro, options.pitch,
                    options.drive, entryNamed(kBeltEntries, options.belt),   options.belt,  options.teeth};
}

Result<std::string> answerOptions(const AxisOptions& options) {
    const auto result = calculate(axisFromOptions(options));
    // On failure the answer is the error box's text built from the message, not the bare message.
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
