#include "commandline.h"

#include <utility>

#include "options.h"
#include "report.h"
#include "tables.h"

namespace talvero {

namespace {

// The help in parts, each one text to translate; the common use first.
constexpr const char* kUsage =
    N_("usage: talvero-axiscalc [--steps N] [--micro FACTOR] [DRIVE] [MORE]...\n"
       "       talvero-axiscalc < axes.jsonl > answers.jsonl\n"
       "       talvero-axiscalc -h | --help | --version\n");
constexpr const char* kCommonUse =
    N_("Steps per millimetre of a stepper-motor axis, as the Talvero window\n"
       "calculates them, and what else setting up a machine asks for.\n"
       "\n"
       "Common tasks:\n"
       "  a Z axis with a TR8x8 screw:\n"
       "    talvero-axiscalc --steps 200 --micro 16x --screw TR8x8\n"
       "  a GT2 belt, 20 teeth, behind a 3:1 reduction:\n"
       "    talvero-axiscalc --micro 16x --belt GT2 --teeth 20 --ratio 20:60\n"
       "  calibrate: set to 80 steps/mm, told to go 100 mm, it went 98.5 mm:\n"
       "    talvero-axiscalc --current 80 --calibrate 100:98.5\n"
       "  the GRBL line for X:\n"
       "    talvero-axiscalc --micro 16x --belt GT2 --teeth 20 --firmware grbl --axis X\n");
constexpr const char* kAxisOptions =
    N_("The axis (an option not given keeps the window's start value):\n"
       "  --steps N           motor full steps per revolution (200)\n"
       "  --micro FACTOR      microstepping: 1x 2x 4x 8x 16x 32x, or 1 to 256 (8x)\n"
       "  --screw PITCH|NAME  lead screw of this pitch in mm, or by its name:\n"
       "                      TR8x8, TR12x3, M8, SFU1605, 5/16-18, \"3/8-12 Acme\"\n"
       "  --lead MM           lead screw by its lead, mm per revolution\n"
       "  --starts N          a thread of N starts: lead = pitch times N\n"
       "  --tpi N             inch thread of N threads per inch\n"
       "  --belt PROFILE      toothed belt: %s\n"
       "                      (the start drive: HTD-3M)\n"
       "  --belt-pitch MM     toothed belt of any pitch, mm per tooth\n"
       "  --teeth N           teeth on the belt's pulley (16)\n"
       "  --ratio M:D[,M:D]   gears or pulleys from the motor on, teeth on the\n"
       "                      motor's side : on the driven side (20:60 is 3:1)\n");
constexpr const char* kMoreOptions =
    N_("What to show besides the window's three lines:\n"
       "  --per-inch          steps per inch and inches per revolution too\n"
       "                      (with --current: its steps per inch)\n"
       "  --precision         travel per full step and per microstep, whether\n"
       "                      steps/mm is whole, what its rounding costs per metre\n"
       "  --calibrate C:M     the corrected steps/mm after a move told to go C\n"
       "                      went M (both in one unit)\n"
       "  --current S         the steps/mm S set now, instead of the axis's drive,\n"
       "                      for --calibrate, --precision, --feed, --firmware and\n"
       "                      --per-inch (not with --screw, --lead, --tpi,\n"
       "                      --starts, --belt, --belt-pitch, --teeth, --ratio)\n"
       "  --firmware NAME     the lines to paste: grbl, grblhal, marlin, reprap,\n"
       "                      klipper, fluidnc, for the axis of --axis X|Y|Z|A|B|C|E...\n"
       "  --feed MM_PER_MIN   the step rate at this feed\n"
       "  --max-rate HZ       warn above this step rate (30000: GRBL on 8 bits)\n");
constexpr const char* kOtherOptions =
    N_("  -h, --help          this text\n"
       "  --version           the version\n"
       "\n"
       "Lengths, the --current value, the feed and the rate take only values\n"
       "above zero; with --firmware, --calibrate, --precision or --feed so do\n"
       "--steps, --teeth and --screw's pitch.\n"
       "\n"
       "Without options it reads one axis per line as JSON and answers each line\n"
       "with one JSON line (see %1$s).\n"
       "Exit status: 0 done, 1 reading or writing failed, 2 bad usage, 3 the\n"
       "calculation failed.\n");

// Where the help sends the reader for the rest: the manual page, or where
// the system has no manual pages the manual's HTML file that the package
// puts beside the program (the build says which:
// TALVERO_MANUAL_BESIDE_PROGRAM, axiscalc/CMakeLists.txt).
constexpr bool kManualBesideProgram = TALVERO_MANUAL_BESIDE_PROGRAM;
constexpr const char* kManualPage = N_("the manual page");
constexpr const char* kManualFile = N_("talvero-axiscalc.html beside the program");

std::string helpText(const Messages& messages) {
    std::string text(messages.translate(kUsage));
    // The belt profiles, from their table.
    std::string belts;
    for (const auto& profile : beltProfiles()) {
        if (!belts.empty()) belts += ' ';
        belts += profile.name;
    }
    text += '\n';
    text += messages.translate(kCommonUse);
    text += '\n';
    text += formatMessage(messages.translate(kAxisOptions), {belts});
    text += '\n';
    text += messages.translate(kMoreOptions);
    text += '\n';
    text += formatMessage(messages.translate(kOtherOptions),
                          {messages.translate(kManualBesideProgram ? kManualFile : kManualPage)});
    return text;
}

std::string usageLine(const UsageError& error, const Messages& messages) {
    std::string reason;
    const std::string_view pattern = messages.translate(error.pattern);
    switch (error.arguments.size()) {
        case 0: reason = formatMessage(pattern, {}); break;
        case 1: reason = formatMessage(pattern, {error.arguments[0]}); break;
        case 2: reason = formatMessage(pattern, {error.arguments[0], error.arguments[1]}); break;
        case 3: reason = formatMessage(pattern, {error.arguments[0], error.arguments[1], error.arguments[2]}); break;
        default:
            reason = formatMessage(pattern,
                                   {error.arguments[0], error.arguments[1], error.arguments[2], error.arguments[3]});
    }
    return formatMessage(messages.translate("%1$s: %2$s; see %1$s --help"), {kProgramName, reason}) + "\n";
}

}  // namespace

CommandLineAnswer answerCommandLine(std::span<const std::string_view> args, const Messages& messages,
                                    std::string_view version) {
    const auto parsed = parseOptions(args);
    if (!parsed) return {kExitUsage, {}, usageLine(parsed.error(), messages)};
    const AxisOptions& options = parsed.value();
    if (options.help) return {kExitDone, helpText(messages), {}};
    if (options.version) return {kExitDone, std::string(kProgramName) + " " + std::string(version) + "\n", {}};
    if (!beyondTheWindow(options)) {
        auto answer = answerOptions(options);
        if (!answer) return {kExitCalcFailed, {}, answer.error().message + "\n"};
        return {kExitDone, answer.value(), {}};
    }
    const auto request = readExactRequest(options);
    if (!request) return {kExitCalcFailed, {}, errorBoxText(request.error().message) + "\n"};
    auto report = exactReport(request.value());
    if (!report) return {kExitCalcFailed, {}, errorBoxText(report.error().message) + "\n"};
    CommandLineAnswer answer{kExitDone, report.value().lines, {}};
    if (const auto& warning = report.value().warning) {
        answer.err = formatMessage(messages.translate("%1$s: warning: %2$s steps per second are more than the "
                                                      "limit of %3$s (--max-rate)"),
                                   {kProgramName, warning->rate, warning->limit}) +
                     "\n";
    }
    return answer;
}

}  // namespace talvero
