#pragma once
// The driver's command line for people: one axis given as options in the
// GNU form, answered with the window's three result lines and, on request,
// what else setting up a machine asks for.
//   talvero-axiscalc --steps 200 --micro 16x --belt GT2 --teeth 20
//   talvero-axiscalc --steps 400 --micro 8x --screw 1.25
//   talvero-axiscalc --steps 200 --micro 16x --screw TR8x8 --firmware grbl --axis Z

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "axis.h"
#include "drive.h"
#include "firmware.h"
#include "rational.h"
#include "result.h"

namespace talvero {

// A screw named on the command line (--screw TR8x8): the name as given
// and its lead (drive.h namedScrewLead).
struct NamedScrewOption {
    std::string name;
    Rational lead;
};

// The window's fields, each at its start value until an option sets it,
// and the options beyond the window, each empty until given.
struct AxisOptions {
    std::string steps = "200";
    std::string micro = "8x";
    std::string pitch = "1.25";  // --screw with a pitch
    Drive drive = Drive::Belt;
    std::string belt = "HTD-3M";
    std::string teeth = "16";
    bool help = false;
    bool version = false;

    std::optional<NamedScrewOption> namedScrew;  // --screw with a screw's name
    std::optional<std::string> lead;             // --lead: mm per screw revolution
    std::optional<std::string> starts;           // --starts: lead = pitch × starts
    std::optional<std::string> tpi;              // --tpi: an inch thread
    std::optional<std::string> beltPitch;        // --belt-pitch: mm per tooth
    bool beltGiven = false;                      // --belt was given (its text is in belt)
    std::optional<std::string> ratio;            // --ratio: motor side : driven side, stages by ','
    std::optional<std::string> calibrate;        // --calibrate: commanded:measured
    std::optional<std::string> current;          // --current: the steps/mm now set, instead of an axis
    std::optional<std::string> feed;             // --feed: mm per minute
    std::optional<std::string> maxRate;          // --max-rate: the step rate warned about
    std::optional<Firmware> firmware;            // --firmware
    char axis = 0;                               // --axis, upper case; 0 when not given
    bool perInch = false;                        // --per-inch
    bool precision = false;                      // --precision
};

// Why a command line is bad usage, in one line: an English pattern
// (messages.h formatMessage), translated where it is shown, and its
// arguments.
struct UsageError {
    const char* pattern = "";
    std::vector<std::string> arguments;
};

// The options after the program's name, or why they are bad usage: an
// unknown or repeated option, one without its value (at the end, or
// followed by another option's name), an argument that is no option, two
// options that exclude each other (--screw, --lead, --tpi and the belt's
// --belt, --belt-pitch; --current and --screw, --lead, --tpi, --starts,
// --belt, --belt-pitch, --teeth, --ratio), an option without the one it
// needs (--starts and a pitch, --axis and --firmware, --max-rate and
// --feed, --current and one of --calibrate, --precision, --feed,
// --firmware, --per-inch), an unknown firmware or one without that axis,
// a value of --lead, --tpi, --belt-pitch, --current, --feed or --max-rate
// that reads as a number not above zero, and with --firmware,
// --calibrate, --precision or --feed one of --steps, --teeth or --screw's
// pitch that does (a text that reads as no number is the calculation's
// to refuse, as the window does).
[[nodiscard]] Result<AxisOptions, UsageError> parseOptions(std::span<const std::string_view> args);

// Every option's name, as the command line takes it ("--steps", "-h", …).
[[nodiscard]] std::vector<std::string_view> optionNames();

// The window's fields for those options: a selector's text that names one
// of its entries (ignoring case) selects it, as typing it into the window
// does; any other text is taken as typed.
[[nodiscard]] AxisData axisFromOptions(const AxisOptions& options);

// Whether the options ask for more than the window's calculation: an
// option beyond the window's fields, a named screw (--screw TR8x8) or a
// belt profile the window does not list (--belt MXL). Without those, the
// answer is the window's, from its own arithmetic (answerOptions);
// otherwise every number is exact (report.h).
[[nodiscard]] bool beyondTheWindow(const AxisOptions& options);

// The options beyond the window read into what the exact answer is made
// of (report.h), in the order their failures are checked: the motor, then
// either --current or the drive (a screw's lead, threads per inch or pitch,
// then its starts; a belt's pitch or profile, then its teeth) and the
// ratio, then --calibrate, --feed and --max-rate. The views in it are into
// the options, which must outlive it.
struct ExactRequest {
    Motor motor;
    std::optional<Axis> axis;         // the drive and reduction; empty with --current
    std::optional<Rational> current;  // --current: the steps/mm now set
    std::optional<Calibration> calibration;
    std::optional<Rational> feed;  // mm per minute
    Rational stepRateLimit = defaultStepRateLimit();
    std::optional<Firmware> firmware;
    char axisLetter = 0;  // --axis, upper case; 0 when not given
    bool perInch = false;
    bool precision = false;
};
[[nodiscard]] Result<ExactRequest> readExactRequest(const AxisOptions& options);

// What the window shows: the three result lines, each with its line break,
// or the error box's text (the message and the box's full stop).
[[nodiscard]] Result<std::string> answerOptions(const AxisOptions& options);

}  // namespace talvero
