#pragma once
// The driver's command line for people: one axis given as options in the
// GNU form, answered with the window's three result lines.
//   talvero-axiscalc --steps 200 --micro 16x --belt GT2 --teeth 20
//   talvero-axiscalc --steps 400 --micro 8x --screw 1.25

#include <span>
#include <string>
#include <string_view>

#include "axis.h"
#include "result.h"

namespace talvero {

// The window's fields, each at its start value until an option sets it.
struct AxisOptions {
    std::string steps = "200";
    std::string micro = "8x";
    std::string pitch = "1.25";
    Drive drive = Drive::Belt;
    std::string belt = "HTD-3M";
    std::string teeth = "16";
    bool help = false;
    bool version = false;
};

// The options after the program's name, or why they are bad usage (one
// line): an unknown or repeated option, one without its value, an argument
// that is no option, --screw together with --belt.
[[nodiscard]] Result<AxisOptions, std::string> parseOptions(std::span<const std::string_view> args);

// The window's fields for those options: a selector's text that names one
// of its entries (ignoring case) selects it, as typing it into the window
// does; any other text is taken as typed.
[[nodiscard]] AxisData axisFromOptions(const AxisOptions& options);

// What the window shows: the three result lines, each with its line break,
// or the error box's text (the message and the box's full stop).
[[nodiscard]] Result<std::string> answerOptions(const AxisOptions& options);

}  // namespace talvero
