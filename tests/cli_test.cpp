// The command line beyond the window's three lines (its exact core is
// exact_test.cpp's): its answers to option lines against answers worked
// out apart (with Python's fractions: the fraction, then the rounding half
// away from zero to the digits shown), its firmware lines, calibration, its bad
// usages and failures with their exit statuses; the manual page's and the
// README's examples, the window's form it copies its start values from,
// and the help in German.

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "axis.h"
#include "batch.h"
#include "commandline.h"
#include "drive.h"
#include "firmware.h"
#include "numtext.h"
#include "options.h"
#include "tables.h"

namespace {

// Words as a POSIX shell splits them, with '...' and "..." quoting.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    // inWord is kept apart from the word's text so that an empty quoted word such as '' still
    // counts as a word and is pushed, even though it adds no characters.
    bool inWord = false;
    // Holds the quote character that opened the current quoted run, or 0 outside quotes, so that a
    // ' inside "..." (and the reverse) is an ordinary character.
    char quote = 0;
    for (const char c : line) {
        // Inside quotes every character is taken literally, blanks included, until the same quote
        // character closes the run; there are no backslash escapes.
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ') {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it, so it is pushed here; an unclosed quote still yields
    // the characters collected so far.
    if (inWord) out.push_back(word);
    return out;
}

// Runs the command line in process: the line is split as a shell would, and the driver's own lines
// come in English. The calculation's messages in the rows below stay German.
talvero::CommandLineAnswer answer(std::string_view line) {
    const std::vector<std::string> args = words(line);
    // The views point into args, which lives until answerCommandLine has returned.
    const std::vector<std::string_view> views(args.begin(), args.end());
    const talvero::EnglishMessages english;
    return talvero::answerCommandLine(views, english, TALVERO_VERSION);
}

// --- Option lines and their answers --------------------------------------

struct AnswerRow {
    // The option line as typed, split by words().
    const char* args;
    // The exit status the driver must give: 0 for an answer, 2 for bad usage, 3 for a failed
    // calculation.
    int status;
    // Standard output and standard error are compared as whole texts, so every line and every
    // final newline counts.
    const char* out;
    const char* err;
};

// GoogleTest calls this to describe a parameter in a failure message, so a failing row shows its
// option line rather than the struct's bytes.
void PrintTo(const AnswerRow& r, std::ostream* os) { *os << r.args; }

class CommandLine : public testing::TestWithParam<AnswerRow> {};

// All three parts are checked for every row, so a row with a warning must give both its output and
// its warning.
TEST_P(CommandLine, Answers) {
    const AnswerRow& r = GetParam();
    const auto got = answer(r.args);
    EXPECT_EQ(got.status, r.status);
    EXPECT_EQ(got.out, r.out);
    EXPECT_EQ(got.err, r.err);
}

// 3200 microsteps per revolution unless said otherwise.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Drives, CommandLine, testing::Values(
    // A Z axis: lead 8 (pitch 2, four starts) at 200 steps, 16x.
    AnswerRow{"--steps 200 --micro 16x --screw TR8x8", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n", ""},
    AnswerRow{"--steps 200 --micro 16x --screw 2 --starts 4", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n", ""},
    AnswerRow{"--steps 200 --micro 16x --lead 8", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n", ""},
    // 5/16-18: 3200 × 18 / 25.4 = 2267.7165…; 25.4 / 18 = 1.4111….
    AnswerRow{"--steps 200 --micro 16x --screw 5/16-18", 0,
              "2267.717 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 1.411\n", ""},
    AnswerRow{"--steps 200 --micro 16x --tpi 18 --per-inch", 0,
              "2267.717 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 1.411\n57600.000 step/in\n"
              "in/Umdrehung: 0.056\n", ""},
    AnswerRow{"--steps 200 --micro 8x --tpi 10 --starts 2", 0,
              "314.961 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: 5.080\n", ""},
    // A 3:1 reduction before a GT2 pulley of 20 teeth: 3200 × 3 / 40; 40 / 3.
    AnswerRow{"--steps 200 --micro 16x --belt GT2 --teeth 20 --ratio 20:60", 0,
              "240.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 13.333\n", ""},
    AnswerRow{"--micro 16x --belt gt2 --teeth 20 --ratio 1:3", 0,
              "240.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 13.333\n", ""},
    // A chain: 5 × 60/16 = 18.75 on a screw of 5: 3200 × 18.75 / 5; 5 / 18.75.
    AnswerRow{"--micro 16x --screw 5 --ratio 1:5,16:60", 0,
              "12000.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 0.267\n", ""},
    // MXL is 2.032 mm: 3200 / 40.64 = 78.7401…
    AnswerRow{"--micro 16x --belt MXL --teeth 20", 0,
              "78.740 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 40.640\n", ""},
    AnswerRow{"--belt-pitch 2.5 --teeth 15", 0,
              "42.667 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: 37.500\n", ""},
    AnswerRow{"--screw SFU1605", 0, "320.000 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: 5.000\n", ""},
    AnswerRow{"--screw M8", 0, "1280.000 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: 1.250\n", ""},
    // 33 ÷ 35.2 is 0.9375 exactly, half way: away from zero. The window
    // holds 35.2 as the double just above it and shows 0.937.
    AnswerRow{"--steps 33 --micro 1x --lead 35.2", 0,
              "0.938 step/mm\nSteps/Umdrehung: 33.000\nmm/Umdrehung: 35.200\n", ""},
    AnswerRow{"--steps 33 --micro 1x --screw 35.2", 0,
              "0.937 step/mm\nSteps/Umdrehung: 33.000\nmm/Umdrehung: 35.200\n", ""},
    // The window's own belts take the window's arithmetic: 9 / 240 and
    // 3 / 80 are 0.0375 exactly, held as the double just below it.
    AnswerRow{"--steps 9 --micro 1x --teeth 80", 0,
              "0.037 step/mm\nSteps/Umdrehung: 9.000\nmm/Umdrehung: 240.000\n", ""},
    AnswerRow{"--belt GT2 --steps 3 --micro 1x --teeth 40", 0,
              "0.037 step/mm\nSteps/Umdrehung: 3.000\nmm/Umdrehung: 80.000\n", ""}));

// First row: 3200 / 8 = 400 step/mm; 8 mm is 8000 µm per 200 full steps, 40 µm each, and 2.5 µm
// per microstep at 16x. Second row: 25.4 / 18 / 200 mm = 7.056 µm; 57600 step/in is a whole
// number, 2267.717 step/mm is not.
INSTANTIATE_TEST_SUITE_P(Precision, CommandLine, testing::Values(
    AnswerRow{"--steps 200 --micro 16x --screw TR8x8 --precision", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\nµm/Vollschritt: 40.000\n"
              "µm/Mikroschritt: 2.500\nstep/mm ganzzahlig: ja\nAbweichung durch Rundung: 0.000 µm/m\n", ""},
    // 2267.717 for 2267.71653…: (2267.717 - 57600/25.4) / (57600/25.4) × 10^6 = 0.2049… µm/m.
    AnswerRow{"--steps 200 --micro 16x --screw 5/16-18 --precision --per-inch", 0,
              "2267.717 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 1.411\n57600.000 step/in\n"
              "in/Umdrehung: 0.056\nµm/Vollschritt: 7.056\nµm/Mikroschritt: 0.441\nstep/mm ganzzahlig: nein\n"
              "step/in ganzzahlig: ja\nAbweichung durch Rundung: 0.205 µm/m\n", ""}));

// The calibration scales the current value by commanded / measured distance (the first number over
// the second), so swapping the pair undoes it: 81.2182… × 98.5 / 100 = 80. With --precision the
// step lengths come from the calibrated value: 3200 / 406.0913… = 7.88 mm per turn, 39.4 µm per
// full step.
INSTANTIATE_TEST_SUITE_P(Calibration, CommandLine, testing::Values(
    // 80 × 100 / 98.5 = 81.2182…
    AnswerRow{"--current 80 --calibrate 100:98.5", 0, "Kalibriert: 81.218 step/mm\n", ""},
    AnswerRow{"--current 81.2182741116751269035532994923857868020304568527918781725888324873096446700507614213198"
              " --calibrate 98.5:100", 0, "Kalibriert: 80.000 step/mm\n", ""},
    // 400 × 100 / 98.5 = 406.0913…; its rounding: (406.091 - that) / that × 10^6 = -0.9125 µm/m. Klipper's
    // rotation distance is 3200 / that = 7.88 exactly.
    AnswerRow{"--steps 200 --micro 16x --screw TR8x8 --calibrate 100:98.5 --precision --firmware klipper --axis Z", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\nKalibriert: 406.091 step/mm\n"
              "µm/Vollschritt: 39.400\nµm/Mikroschritt: 2.463\nstep/mm ganzzahlig: nein\n"
              "Abweichung durch Rundung: -0.913 µm/m\nAbweichung der Firmware-Zeile: 0.000 µm/m\n"
              "[stepper_z]\nrotation_distance: 7.88\nmicrosteps: 16\nfull_steps_per_rotation: 200\n", ""},
    // 8000 / 98.5 = 81.2182741…: the float nearest it is 81.21827697753906, which GRBL's read_float
    // (eight digits, scaled in float) makes of 81.218277, but not of 81.21828 (81.21828460693359).
    AnswerRow{"--current 80 --calibrate 100:98.5 --per-inch --firmware grbl --axis Y", 0,
              "Kalibriert: 81.218 step/mm\nKalibriert: 2062.944 step/in\n$101=81.218277\n", ""}));

// Every firmware's lines for one axis: X with a TR8x8 at 16x.
INSTANTIATE_TEST_SUITE_P(Firmware, CommandLine, testing::Values(
    AnswerRow{"--micro 16x --screw TR8x8 --firmware grbl --axis X", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n$100=400\n", ""},
    AnswerRow{"--micro 16x --screw TR8x8 --firmware marlin --axis X", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\nM92 X400\nM500\n", ""},
    AnswerRow{"--micro 16x --screw TR8x8 --firmware reprap --axis X", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\nM92 X400\n", ""},
    AnswerRow{"--micro 16x --screw TR8x8 --firmware klipper --axis X", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n[stepper_x]\n"
              "rotation_distance: 8\nmicrosteps: 16\nfull_steps_per_rotation: 200\n", ""},
    AnswerRow{"--micro 16x --screw TR8x8 --firmware fluidnc --axis X", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\naxes:\n  x:\n"
              "    steps_per_mm: 400\n", ""},
    // Klipper takes the reduction as its own gear_ratio, driven side first,
    // and the distance per turn of the last gear.
    AnswerRow{"--micro 16x --belt GT2 --teeth 20 --ratio 20:60,1:2 --firmware KLIPPER --axis y", 0,
              "480.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 6.667\n[stepper_y]\n"
              "rotation_distance: 40\nmicrosteps: 16\nfull_steps_per_rotation: 200\ngear_ratio: 60:20, 2:1\n", ""},
    AnswerRow{"--current 93 --micro 16x --firmware klipper --axis E", 0,
              "[extruder]\nrotation_distance: 34.40860215053763\nmicrosteps: 16\nfull_steps_per_rotation: 200\n", ""},
    AnswerRow{"--current 93 --firmware marlin --axis e", 0, "M92 E93\nM500\n", ""},
    AnswerRow{"--micro 16x --screw TR8x8 --firmware grbl --axis Z", 0,
              "400.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 8.000\n$102=400\n", ""}));

// The feed is in mm per minute: steps per second are step/mm × feed / 60, and 80 step/mm is 3200 /
// 40. Going over the limit only warns on standard error with status 0. 22500 gives exactly 30000
// and no warning, so reaching the limit is not going over it.
INSTANTIATE_TEST_SUITE_P(Feed, CommandLine, testing::Values(
    // 80 × 15000 / 60 = 20000; 80 × 25000 / 60 = 33333.3…
    AnswerRow{"--micro 16x --belt GT2 --teeth 20 --feed 15000", 0,
              "80.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\nSteps/Sekunde: 20000.000\n", ""},
    AnswerRow{"--micro 16x --belt GT2 --teeth 20 --feed 25000", 0,
              "80.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\nSteps/Sekunde: 33333.333\n",
              "talvero-axiscalc: warning: 33333.333 steps per second are more than the limit of 30000.000 "
              "(--max-rate)\n"},
    AnswerRow{"--micro 16x --belt GT2 --teeth 20 --feed 25000 --max-rate 40000", 0,
              "80.000 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\nSteps/Sekunde: 33333.333\n", ""},
    AnswerRow{"--current 80 --feed 22500", 0, "Steps/Sekunde: 30000.000\n", ""}));

// A failed calculation: the window's kind of message with the error box's
// full stop, exit status 3.
INSTANTIATE_TEST_SUITE_P(Failures, CommandLine, testing::Values(
    AnswerRow{"--ratio 20:0", 3, "", "'20:0' ist kein gültiges Übersetzungsverhältnis.\n"},
    AnswerRow{"--ratio 20:60,", 3, "", "'20:60,' ist kein gültiges Übersetzungsverhältnis.\n"},
    AnswerRow{"--ratio -1:3", 3, "", "'-1:3' ist kein gültiges Übersetzungsverhältnis.\n"},
    AnswerRow{"--ratio 1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:2", 0,
              "66.667 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: 24.000\n", ""},
    AnswerRow{"--ratio 1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:2", 3, "",
              "'1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:1,1:2' ist kein gültiges "
              "Übersetzungsverhältnis.\n"},
    AnswerRow{"--screw 0", 3, "", "Gleitkommadivision durch Null.\n"},  // the window's
    AnswerRow{"--screw 0 --steps 0", 3, "", "Ungültige Gleitkommaoperation.\n"},
    AnswerRow{"--screw 0 --ratio 1:2", 3, "", "Gleitkommadivision durch Null.\n"},
    AnswerRow{"--screw 0 --steps 0 --per-inch", 3, "", "Ungültige Gleitkommaoperation.\n"},
    AnswerRow{"--tpi 1,5", 3, "", "'1,5' ist kein gültiger Gleitkommawert.\n"},
    AnswerRow{"--screw 2 --starts 0", 3, "", "'0' liegt nicht im gültigen Bereich von 1 bis 255.\n"},
    AnswerRow{"--belt GT5 --precision", 3, "", "'GT5' ist kein gültiges Riemenprofil.\n"},
    AnswerRow{"--belt MXL --teeth 256", 3, "", "'256' liegt nicht im gültigen Bereich von 0 bis 255.\n"},
    AnswerRow{"--current 80 --calibrate 100:0", 3, "", "'100:0' ist keine gültige Kalibrierung.\n"},
    AnswerRow{"--current 80 --calibrate 100", 3, "", "'100' ist keine gültige Kalibrierung.\n"},
    AnswerRow{"--lead 1e400", 3, "", "Gleitkommaüberlauf.\n"},  // its mm/Umdrehung
    AnswerRow{"--current 1e400 --firmware grbl --axis x", 3, "", "Gleitkommaüberlauf.\n"},  // its line
    AnswerRow{"--steps 70000 --lead 8", 3, "", "'70000' liegt nicht im gültigen Bereich von 0 bis 65535.\n"},
    AnswerRow{"--micro 300x --lead x", 3, "", "'300x' ist kein gültiger Microstepping-Faktor.\n"},
    AnswerRow{"--screw TR99", 3, "", "'TR99' ist kein gültiger Gleitkommawert.\n"}));  // no name: the window's

// Bad usage: one line, exit status 2.
INSTANTIATE_TEST_SUITE_P(Usage, CommandLine, testing::Values(
    AnswerRow{"--steps --micro 8x", 2, "",
              "talvero-axiscalc: option '--steps' needs a value; see talvero-axiscalc --help\n"},
    AnswerRow{"--lead 8 --tpi 18", 2, "",
              "talvero-axiscalc: options '--lead' and '--tpi' exclude each other; see talvero-axiscalc --help\n"},
    AnswerRow{"--belt GT2 --belt-pitch 2", 2, "",
              "talvero-axiscalc: options '--belt' and '--belt-pitch' exclude each other; see talvero-axiscalc --help\n"},
    AnswerRow{"--screw 2 --belt GT2 --lead 2", 2, "",
              "talvero-axiscalc: options '--screw' and '--belt' exclude each other; see talvero-axiscalc --help\n"},
    AnswerRow{"--current 80 --teeth 20 --calibrate 1:1", 2, "",
              "talvero-axiscalc: options '--current' and '--teeth' exclude each other; see talvero-axiscalc --help\n"},
    AnswerRow{"--starts 2", 2, "",
              "talvero-axiscalc: option '--starts' needs '--screw' or '--tpi'; see talvero-axiscalc --help\n"},
    AnswerRow{"--screw TR8x8 --starts 2", 2, "",
              "talvero-axiscalc: option '--starts' needs a pitch, and 'TR8x8' names a screw by its lead; "
              "see talvero-axiscalc --help\n"},
    AnswerRow{"--axis X", 2, "", "talvero-axiscalc: option '--axis' needs '--firmware'; see talvero-axiscalc --help\n"},
    AnswerRow{"--firmware grbl", 2, "",
              "talvero-axiscalc: option '--firmware' needs '--axis'; see talvero-axiscalc --help\n"},
    AnswerRow{"--firmware smoothie --axis X", 2, "",
              "talvero-axiscalc: unknown firmware 'smoothie' (grbl, grblhal, marlin, reprap, klipper, fluidnc); "
              "see talvero-axiscalc --help\n"},
    AnswerRow{"--firmware grbl --axis E", 2, "",
              "talvero-axiscalc: firmware 'grbl' has no axis 'E' (XYZ); see talvero-axiscalc --help\n"},
    AnswerRow{"--feed 100 --max-rate", 2, "",
              "talvero-axiscalc: option '--max-rate' needs a value; see talvero-axiscalc --help\n"},
    AnswerRow{"--max-rate 5", 2, "", "talvero-axiscalc: option '--max-rate' needs '--feed'; see talvero-axiscalc --help\n"},
    AnswerRow{"--current 80", 2, "",
              "talvero-axiscalc: option '--current' needs '--calibrate', '--precision', '--feed', '--firmware' or "
              "'--per-inch'; "
              "see talvero-axiscalc --help\n"},
    AnswerRow{"--per-inch=1", 2, "", "talvero-axiscalc: option '--per-inch' takes no value; see talvero-axiscalc --help\n"},
    AnswerRow{"-h -h", 2, "", "talvero-axiscalc: option '-h' given twice; see talvero-axiscalc --help\n"},
    AnswerRow{"-x", 2, "", "talvero-axiscalc: unexpected argument '-x'; see talvero-axiscalc --help\n"}));
// clang-format on

// clang-format off
// A quantity that is not above zero: bad usage, naming the option, nothing
// on standard output. The window's fields keep the window's answers, but
// nothing that sets up a machine is made of them.
#define NOT_ABOVE_ZERO(option, value) \
    "talvero-axiscalc: option '" option "' takes only a value above zero, not '" value "'; see talvero-axiscalc --help\n"
// The form for the window's own fields (--screw, --steps, --teeth): their value alone still gets
// the window's answer, and only the option that would build a machine's value from it is named in
// the refusal.
#define NOT_ABOVE_ZERO_WITH(option, with, value)                                                                   \
    "talvero-axiscalc: option '" option "' takes only a value above zero with '" with "', not '" value "'; see " \
    "talvero-axiscalc --help\n"
// The refusal comes with status 2 and an empty standard output. The value is echoed as given: the
// "--lead=-0.0" form, negative zero and " 0e5 " with its blanks all count as not above zero. The
// last two rows show that text that is no number, and a --steps outside 0 to 65535, reach the
// calculation's own messages with status 3 instead.
INSTANTIATE_TEST_SUITE_P(NotAboveZero, CommandLine, testing::Values(
    AnswerRow{"--micro 16 --lead -8 --firmware grbl --axis z", 2, "", NOT_ABOVE_ZERO("--lead", "-8")},
    AnswerRow{"--lead -8 --firmware klipper --axis x", 2, "", NOT_ABOVE_ZERO("--lead", "-8")},
    AnswerRow{"--lead 0", 2, "", NOT_ABOVE_ZERO("--lead", "0")},
    AnswerRow{"--lead=-0.0", 2, "", NOT_ABOVE_ZERO("--lead", "-0.0")},
    AnswerRow{"--tpi -5", 2, "", NOT_ABOVE_ZERO("--tpi", "-5")},
    AnswerRow{"--belt-pitch -2", 2, "", NOT_ABOVE_ZERO("--belt-pitch", "-2")},
    AnswerRow{"--belt-pitch ' 0e5 '", 2, "", NOT_ABOVE_ZERO("--belt-pitch", " 0e5 ")},
    AnswerRow{"--current -80 --calibrate 1:1", 2, "", NOT_ABOVE_ZERO("--current", "-80")},
    AnswerRow{"--current 0 --calibrate 1:1", 2, "", NOT_ABOVE_ZERO("--current", "0")},
    AnswerRow{"--current 0 --precision", 2, "", NOT_ABOVE_ZERO("--current", "0")},
    AnswerRow{"--current -80.0004 --precision", 2, "", NOT_ABOVE_ZERO("--current", "-80.0004")},
    AnswerRow{"--feed -100", 2, "", NOT_ABOVE_ZERO("--feed", "-100")},
    AnswerRow{"--feed 0", 2, "", NOT_ABOVE_ZERO("--feed", "0")},
    AnswerRow{"--feed 100 --max-rate -5", 2, "", NOT_ABOVE_ZERO("--max-rate", "-5")},
    AnswerRow{"--feed 100 --max-rate 0", 2, "", NOT_ABOVE_ZERO("--max-rate", "0")},
    // The window's fields: its answer as it is, a machine's value refused.
    AnswerRow{"--screw -8", 0, "-200.000 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: -8.000\n", ""},
    AnswerRow{"--screw -8 --ratio 1:2", 0, "-400.000 step/mm\nSteps/Umdrehung: 1600.000\nmm/Umdrehung: -4.000\n", ""},
    AnswerRow{"--screw -8 --firmware grbl --axis x", 2, "", NOT_ABOVE_ZERO_WITH("--screw", "--firmware", "-8")},
    AnswerRow{"--screw -8 --calibrate 1:1", 2, "", NOT_ABOVE_ZERO_WITH("--screw", "--calibrate", "-8")},
    AnswerRow{"--screw -2 --starts 2 --precision", 2, "", NOT_ABOVE_ZERO_WITH("--screw", "--precision", "-2")},
    AnswerRow{"--screw 0 --feed 100", 2, "", NOT_ABOVE_ZERO_WITH("--screw", "--feed", "0")},
    AnswerRow{"--steps 0 --lead 8 --precision", 2, "", NOT_ABOVE_ZERO_WITH("--steps", "--precision", "0")},
    AnswerRow{"--steps 0 --current 80 --firmware klipper --axis x", 2, "",
              NOT_ABOVE_ZERO_WITH("--steps", "--firmware", "0")},
    AnswerRow{"--teeth 0 --firmware marlin --axis x", 2, "", NOT_ABOVE_ZERO_WITH("--teeth", "--firmware", "0")},
    // A text that is no number is the calculation's to refuse, as the window does.
    AnswerRow{"--lead x --feed 1", 3, "", "'x' ist kein gültiger Gleitkommawert.\n"},
    AnswerRow{"--steps -1 --lead 8 --precision", 3, "", "'-1' liegt nicht im gültigen Bereich von 0 bis 65535.\n"}));
#undef NOT_ABOVE_ZERO
#undef NOT_ABOVE_ZERO_WITH

// GRBL 1.1 has three axes; its multi-axis descendant grblHAL numbers A to C on.
INSTANTIATE_TEST_SUITE_P(GrblAxes, CommandLine, testing::Values(
    AnswerRow{"--micro 16x --lead 8 --firmware grbl --axis A", 2, "",
              "talvero-axiscalc: firmware 'grbl' has no axis 'A' (XYZ); firmware 'grblhal' has it; "
              "see talvero-axiscalc --help\n"},
    AnswerRow{"--micro 16x --lead 8 --firmware grbl --axis c", 2, "",
              "talvero-axiscalc: firmware 'grbl' has no axis 'c' (XYZ); firmware 'grblhal' has it; "
              "see talvero-axiscalc --help\n"},
    AnswerRow{"--micro 16x --lead 8 --firmware grblhal --axis E", 2, "",
              "talvero-axiscalc: firmware 'grblhal' has no axis 'E' (XYZABC); see talvero-axiscalc --help\n"},
    AnswerRow{"--current 80 --firmware grblhal --axis x", 0, "$100=80\n", ""},
    AnswerRow{"--current 80 --firmware GrblHAL --axis a", 0, "$103=80\n", ""},
    AnswerRow{"--current 80 --firmware grblhal --axis B", 0, "$104=80\n", ""},
    AnswerRow{"--current 80 --firmware grblhal --axis C", 0, "$105=80\n", ""},
    AnswerRow{"--current 80 --firmware grbl --axis z", 0, "$102=80\n", ""}));

// The firmware's number in the digits it holds, and what it costs.
INSTANTIATE_TEST_SUITE_P(FirmwareDigits, CommandLine, testing::Values(
    // 3200 × 38 × (80/67) × (1.8/1.3) × (15/30) / 25.4 = 9893.597…; Klipper's
    // rotation distance 25.4/38 as the double nearest it (Python's repr):
    // its cost (25.4/38 ÷ that double - 1) × 10^6 = 4.7e-11 µm/m.
    AnswerRow{"--steps 200 --micro 40 --tpi 38 --ratio 67:80,1.3:1.8,30:15 --firmware klipper --axis z --precision", 0,
              "9893.597 step/mm\nSteps/Umdrehung: 8000.000\nmm/Umdrehung: 0.809\nµm/Vollschritt: 4.043\n"
              "µm/Mikroschritt: 0.101\nstep/mm ganzzahlig: nein\nAbweichung durch Rundung: 0.018 µm/m\n"
              "Abweichung der Firmware-Zeile: 0.000 µm/m\n[stepper_z]\nrotation_distance: 0.6684210526315789\n"
              "microsteps: 40\nfull_steps_per_rotation: 200\ngear_ratio: 80:67, 1.8:1.3, 15:30\n", ""},
    // 8000/98.5 for GRBL: 81.218277, read as 81.2182769775390625, (that - 8000/98.5) / (8000/98.5) × 10^6
    // = 0.0353 µm/m; Marlin's float reads 81.21828 as that float too.
    AnswerRow{"--current 80 --calibrate 100:98.5 --precision --firmware grbl --axis x", 0,
              "Kalibriert: 81.218 step/mm\nµm/Vollschritt: 98.500\nµm/Mikroschritt: 12.313\nstep/mm ganzzahlig: nein\n"
              "Abweichung durch Rundung: -3.375 µm/m\nAbweichung der Firmware-Zeile: 0.035 µm/m\n$100=81.218277\n", ""},
    AnswerRow{"--current 80 --calibrate 100:98.5 --firmware marlin --axis x", 0,
              "Kalibriert: 81.218 step/mm\nM92 X81.21828\nM500\n", ""},
    // 0.014522 (an exact 0.0145220…): GRBL keeps 0.01452199928…, -0.049 µm/m
    // (three decimals, 0.015, were 3.3 % too many).
    AnswerRow{"--current 0.014522 --precision --firmware grbl --axis z", 0,
              "µm/Vollschritt: 550888.307\nµm/Mikroschritt: 68861.038\nstep/mm ganzzahlig: nein\n"
              "Abweichung durch Rundung: 32915.576 µm/m\nAbweichung der Firmware-Zeile: -0.049 µm/m\n$102=0.014522\n",
              ""},
    // 3200 / 0.668 = 4790.41916…: shown as 4790.419, -0.03375 µm/m; the float 4790.4189453125, -0.045 µm/m.
    AnswerRow{"--micro 16x --lead 0.668 --firmware fluidnc --axis y --precision", 0,
              "4790.419 step/mm\nSteps/Umdrehung: 3200.000\nmm/Umdrehung: 0.668\nµm/Vollschritt: 3.340\n"
              "µm/Mikroschritt: 0.209\nstep/mm ganzzahlig: nein\nAbweichung durch Rundung: -0.034 µm/m\n"
              "Abweichung der Firmware-Zeile: -0.045 µm/m\naxes:\n  y:\n    steps_per_mm: 4790.419\n", ""},
    AnswerRow{"--current 1e39 --firmware reprap --axis x", 3, "", "Gleitkommaüberlauf.\n"},
    // What a firmware would hold as 0: no line.
    AnswerRow{"--current 1e-46 --firmware marlin --axis x", 3, "", "Gleitkommaunterlauf.\n"},
    AnswerRow{"--current 1e-9 --firmware grbl --axis x", 3, "", "Gleitkommaunterlauf.\n"}));

// --current stands for the axis's steps/mm: with --per-inch its steps per inch.
INSTANTIATE_TEST_SUITE_P(Current, CommandLine, testing::Values(
    AnswerRow{"--current 80 --per-inch", 0, "2032.000 step/in\n", ""},  // 80 × 25.4
    AnswerRow{"--current 80 --per-inch --precision", 0,
              "2032.000 step/in\nµm/Vollschritt: 100.000\nµm/Mikroschritt: 12.500\nstep/mm ganzzahlig: ja\n"
              "step/in ganzzahlig: ja\nAbweichung durch Rundung: 0.000 µm/m\n", ""},
    AnswerRow{"--current 80 --ratio 1:2 --precision", 2, "",
              "talvero-axiscalc: options '--current' and '--ratio' exclude each other; see talvero-axiscalc --help\n"}));
// clang-format on

std::vector<std::string> lines(const std::string& text);

// Checks the help's layout: every heading, and the line that opens the list of the other options,
// has an empty line just before it.
TEST(CommandLine, SeparatesTheHelpsGroupsByEmptyLines) {
    // lines() is declared above and defined further down, among the helpers for the manual page.
    const std::vector<std::string> help = lines(answer("--help").out);
    ASSERT_GT(help.size(), 10u);
    // A heading (a line at the margin ending in ':') and the list of the
    // other options each follow an empty line.
    int headings = 0;
    // Starts at the second line so that help[i - 1] always exists; the first line is never a
    // heading that needs a blank before it.
    for (std::size_t i = 1; i < help.size(); ++i) {
        const std::string& line = help[i];
        // A heading is a non-empty line that starts at the margin and ends in ':'; an indented
        // option description ending in ':' does not count.
        if ((!line.empty() && line[0] != ' ' && line.back() == ':') || line.starts_with("  -h, --help")) {
            ++headings;
            EXPECT_EQ(help[i - 1], "") << line;
        }
    }
    // At least four such groups, so a help that lost its empty lines, or its headings, fails here
    // instead of passing with nothing checked.
    EXPECT_GE(headings, 4);
}

// firmwareNamed takes only whole names, in any mix of case: a prefix ("grb", "marli"), a longer
// word ("grbl1") and the empty name give no firmware.
TEST(Firmware, NamedInFullIgnoringCase) {
    struct Row {
        const char* name;
        std::optional<talvero::Firmware> firmware;
    };
    for (const Row& r :
         {Row{"grbl", talvero::Firmware::Grbl}, Row{"GRBL", talvero::Firmware::Grbl},
          Row{"Marlin", talvero::Firmware::Marlin}, Row{"reprap", talvero::Firmware::RepRap},
          Row{"kLiPpEr", talvero::Firmware::Klipper}, Row{"fluidnc", talvero::Firmware::FluidNC},
          Row{"grblhal", talvero::Firmware::GrblHal}, Row{"GrblHAL", talvero::Firmware::GrblHal},
          Row{"grblha", std::nullopt}, Row{"grb", std::nullopt}, Row{"g", std::nullopt}, Row{"", std::nullopt},
          Row{"grbl1", std::nullopt}, Row{"marli", std::nullopt}, Row{"fluid", std::nullopt}}) {
        // The streamed name tells which row failed.
        EXPECT_EQ(talvero::firmwareNamed(r.name), r.firmware) << r.name;
    }
}

// -h must answer exactly as --help does, with status 0.
TEST(CommandLine, TakesMinusHForTheHelp) {
    const auto shortHelp = answer("-h");
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, answer("--help").out);
    // The common use comes first, before the options.
    EXPECT_LT(shortHelp.out.find("Common tasks:"), shortHelp.out.find("  --steps N"));
}

// --- The window's form, the manual page, the README ---------------------

std::string readSource(const char* path) {
    // The path is taken relative to TALVERO_SOURCE_DIR. Binary mode keeps the bytes as they are,
    // and a file that cannot be opened gives an empty string, which the callers assert against.
    std::ifstream in(std::filesystem::path(TALVERO_SOURCE_DIR) / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of <tag>…</tag> after the first `after` at or beyond from; "" if none.
std::string element(const std::string& text, std::size_t from, const std::string& after, const std::string& tag,
                    std::size_t* end = nullptr) {
    // The marker (for instance name="text") is searched first, so the element found is the one
    // belonging to that property and not an earlier one of the same tag.
    const std::size_t at = text.find(after, from);
    if (at == std::string::npos) return {};
    const std::size_t open = text.find(std::string("<") + tag + ">", at);
    // If open is npos, find from npos is npos too, so the check below covers both misses.
    const std::size_t close = text.find(std::string("</") + tag + ">", open);
    if (open == std::string::npos || close == std::string::npos) return {};
    // end, when given, gets the position of the closing tag.
    if (end != nullptr) *end = close;
    // Skips the opening tag, '<' + tag + '>': for "string" that is 6 + 2 = 8 characters.
    const std::size_t start = open + tag.size() + 2;
    return text.substr(start, close - start);
}

// One widget of the form: from its start to its end (the widgets read have
// no children).
std::string widget(const std::string& form, const std::string& name) {
    // The closing quote in name="..." keeps "Edit1" from matching a widget named "Edit10".
    const std::size_t start = form.find(std::string("name=\"") + name + "\"");
    if (start == std::string::npos) return {};
    // Everything up to the widget's next </widget>; with none, find gives npos and substr takes
    // the rest of the form.
    return form.substr(start, form.find("</widget>", start) - start);
}

// The text of each <item> of a combo box, in the form's order.
std::vector<std::string> items(const std::string& box) {
    std::vector<std::string> out;
    // Searching again from at + 1 moves past the item just read, so each <item> is visited once.
    for (std::size_t at = box.find("<item>"); at != std::string::npos; at = box.find("<item>", at + 1))
        out.push_back(element(box, at, "name=\"text\"", "string"));
    return out;
}

// The command line's defaults (a default-constructed AxisOptions) must be the values the window's
// form starts with: the three edits, the drive's radio buttons, and the selected entry of the
// microstepping and belt boxes.
TEST(WindowsForm, GivesTheCommandLineItsEntriesAndStartValues) {
    const std::string form = readSource("ui/Unit1.ui");
    ASSERT_FALSE(form.empty()) << "ui/Unit1.ui";
    const talvero::AxisOptions start;
    const talvero::AxisData axis = talvero::axisFromOptions(start);
    EXPECT_EQ(element(widget(form, "Edit1"), 0, "name=\"text\"", "string"), start.steps);
    EXPECT_EQ(element(widget(form, "Edit2"), 0, "name=\"text\"", "string"), start.pitch);
    EXPECT_EQ(element(widget(form, "Edit3"), 0, "name=\"text\"", "string"), start.teeth);
    // Each radio button's checked property must be "true" exactly when the default drive is the
    // one it stands for.
    EXPECT_EQ(element(widget(form, "RadioButton1"), 0, "name=\"checked\"", "bool"),
              start.drive == talvero::Drive::LeadScrew ? "true" : "false");
    EXPECT_EQ(element(widget(form, "RadioButton2"), 0, "name=\"checked\"", "bool"),
              start.drive == talvero::Drive::Belt ? "true" : "false");
    // Each tuple is a combo box, the default's text for it, and the index axisFromOptions gives
    // that text.
    for (const auto& [box, text, index] :
         {std::tuple{"ComboBox1", start.micro, axis.microIndex}, std::tuple{"ComboBox3", start.belt, axis.beltIndex}}) {
        const std::string description = widget(form, box);
        const std::vector<std::string> entries = items(description);
        ASSERT_FALSE(entries.empty()) << box;
        // The form's currentIndex must be the index the default text maps to, and the entry at
        // that index must be the default text itself.
        EXPECT_EQ(element(description, 0, "name=\"currentIndex\"", "number"), std::to_string(index)) << box;
        // The cast is safe only because the index was just compared with the form's currentIndex;
        // a -1 would have failed that check first.
        EXPECT_EQ(entries[static_cast<std::size_t>(index)], text) << box;
        // Each entry, in any case, selects itself; nothing else does.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            talvero::AxisOptions options;
            // Both fields get the entry, so one loop serves both boxes; only the box being checked
            // is read below.
            options.micro = options.belt = entries[i];
            // The microstepping text is lower-cased before the lookup, so an entry matches even
            // when its case differs from the form's; belt names are passed as written.
            for (char& c : options.micro) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const talvero::AxisData picked = talvero::axisFromOptions(options);
            EXPECT_EQ(std::string_view(box) == "ComboBox1" ? picked.microIndex : picked.beltIndex, static_cast<int>(i))
                << box << " " << entries[i];
        }
        // A text that is in neither box must select nothing: the index is -1.
        talvero::AxisOptions other;
        other.micro = other.belt = "64x";
        EXPECT_EQ(std::string_view(box) == "ComboBox1" ? talvero::axisFromOptions(other).microIndex
                                                       : talvero::axisFromOptions(other).beltIndex,
                  -1);
    }
}

// The form's selectors list the tables' entries, in their order: the
// microstepping entries all, the belt profiles the window's first ones.
TEST(WindowsForm, ListsTheTablesEntries) {
    // Fails if the form is missing, rather than comparing empty lists.
    const std::string form = readSource("ui/Unit1.ui");
    ASSERT_FALSE(form.empty()) << "ui/Unit1.ui";
    std::vector<std::string> micro;
    micro.reserve(talvero::kMicrosteppingEntries.size());
    for (const auto& entry : talvero::kMicrosteppingEntries) micro.emplace_back(entry.text);
    // The microstepping box must list every table entry, in the table's order.
    EXPECT_EQ(items(widget(form, "ComboBox1")), micro);
    std::vector<std::string> belts;
    belts.reserve(talvero::kWindowBeltProfiles);
    // Only the first kWindowBeltProfiles belt profiles are the window's; the box must list those,
    // in order.
    for (const auto& profile : talvero::beltProfiles().first(talvero::kWindowBeltProfiles))
        belts.emplace_back(profile.name);
    EXPECT_EQ(items(widget(form, "ComboBox3")), belts);
}

// An example: the command after "$ " and what it shows, standard output
// and then standard error, as a terminal has them.
struct Example {
    // The command after "$ ", as the shell would get it.
    std::string command;
    // Every following line of the example up to the next command or the block's end, each with its
    // newline.
    std::string shows;
};

// What a command of an example shows: the driver's options, or a JSON line
// piped into it.
std::string shownBy(const std::string& command) {
    // Two kinds of command: "echo JSON | talvero-axiscalc" answers the JSON line through
    // answerLine, anything else runs the driver with its words.
    const std::vector<std::string> parts = words(command);
    if (!parts.empty() && parts[0] == "echo") {
        // The echo form must have exactly four words: echo, the JSON, "|" and the program.
        EXPECT_EQ(parts.size(), 4u) << command;
        // The size checks keep a malformed example from indexing past the words; it records a
        // failure instead.
        EXPECT_EQ(parts.size() > 2 ? parts[2] : "", "|") << command;
        // answerLine's text gets the newline a terminal would show after it.
        return parts.size() > 1 ? talvero::answerLine(parts[1]) + "\n" : "";
    }
    // The first word may be a path, as long as it ends in the program's name.
    EXPECT_TRUE(!parts.empty() && parts[0].ends_with("talvero-axiscalc")) << command;
    // The program's name is dropped, so that only the options are passed on; an empty command
    // passes nothing.
    const std::vector<std::string_view> args(parts.begin() + (parts.empty() ? 0 : 1), parts.end());
    const talvero::EnglishMessages english;
    // English messages, as the examples show the driver's own lines in English.
    const auto got = talvero::answerCommandLine(args, english, TALVERO_VERSION);
    return got.out + got.err;
}

// The examples of a text whose example lines are those between the
// markers, "$ " starting a command.
std::vector<Example> examples(const std::vector<std::string>& lines, std::string_view open, std::string_view close) {
    // A small state machine: lines before the opening marker are skipped, a "$ " line starts an
    // example, and other lines are added to the last example.
    std::vector<Example> out;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside) {
            // The opening marker is tested only outside a block, so when open and close are the
            // same text (a README's ``` fences) the first one opens and the next one closes.
            inside = line == open;
        } else if (line == close) {
            inside = false;
        } else if (line.starts_with("$ ")) {
            out.push_back({line.substr(2), {}});
        } else if (!out.empty()) {
            out.back().shows += line + "\n";
        }
    }
    return out;
}

// Turns the few roff escapes the manual page uses into what they print: \- to '-', \e to a
// backslash, \& to nothing, and \(xx through the table below. Any other escape becomes '?', so an
// unknown one shows up in a failed comparison.
std::string unescapedRoff(std::string line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An ordinary character, or a backslash that ends the line, is copied as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        if (next == '-') {
            out += '-';
        } else if (next == 'e') {
            out += '\\';
        } else if (next == '&') {
        } else if (next == '(' && i + 2 < line.size()) {
            const std::string name = line.substr(i + 1, 2);
            constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
                {"aq", "'"}, {"dq", "\""}, {"mc", "µ"}, {":a", "ä"}, {":o", "ö"}, {":u", "ü"}, {":U", "Ü"}};
            const auto* const named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                                   [&](const auto& pair) { return pair.first == name; });
            // A named character that is not in the table gives '?' as well.
            out += named != std::end(kNamed) ? named->second : "?";
            // Skips the name's two letters; the loop's ++i then moves past them.
            i += 2;
        } else {
            out += '?';
        }
    }
    return out;
}

// Splits on '\n' with getline: a final newline gives no empty last line, an empty text gives no
// lines, and a '\r' stays part of its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The page's examples, between .EX and .EE, must be exactly what the driver prints.
TEST(ManualPage, ExamplesAnswerAsPrinted) {
    std::vector<std::string> page = lines(readSource("packaging/man/talvero-axiscalc.1.in"));
    ASSERT_FALSE(page.empty());
    // Unescaped before the search, so the page's "\-\-steps" compares as "--steps" and "\(mc" as
    // "µ".
    for (std::string& line : page) line = unescapedRoff(line);
    const std::vector<Example> found = examples(page, ".EX", ".EE");
    // At least six examples, so a page whose markers stopped matching fails instead of checking
    // nothing.
    ASSERT_GE(found.size(), 6u);
    for (const Example& example : found) EXPECT_EQ(shownBy(example.command), example.shows) << example.command;
}

// A text with each run of blanks and line breaks made one blank.
std::string collapsed(const std::string& text) {
    // Turns every run of blanks, tabs and line breaks into one blank, so wrapped text can be
    // searched as one line: "a \n\tb" becomes "a b". Leading blanks are dropped, and one trailing
    // blank may stay.
    std::string out;
    for (const char c : text) {
        const char blank = c == '\n' || c == '\t' ? ' ' : c;
        // A blank is added only after a character that is not one.
        if (blank != ' ' || (!out.empty() && out.back() != ' ')) out += blank;
    }
    return out;
}

// The manual page as running text: unescaped, the font macros' words
// joined as they print (.BR a , is "a,"), other requests left out.
std::string manualText() {
    // Joins the page into one line of text, as a reader sees it, for listed() to search.
    std::string text;
    for (const std::string& raw : lines(readSource("packaging/man/talvero-axiscalc.1.in"))) {
        const std::string line = unescapedRoff(raw);
        // A text line is kept whole; the blank after it stands for its line break.
        if (!line.starts_with(".")) {
            text += line + ' ';
            continue;
        }
        // The request's name: the characters from after the dot up to the first blank.
        const std::string macro = line.substr(1, line.find(' ') - 1);
        // A request without arguments, or one that is not a font macro, adds nothing to the text.
        if (line.find(' ') == std::string::npos ||
            std::string_view("B I BR RB BI IB IR RI").find(macro) == std::string_view::npos)
            continue;
        const std::vector<std::string> parts = words(line.substr(line.find(' ') + 1));
        for (const std::string& part : parts) text += part + (macro.size() == 1 ? " " : "");
        text += ' ';
    }
    return collapsed(text);
}

// The items of "a, b, c and d" between a start and the character that ends
// the list.
std::vector<std::string> listed(const std::string& text, const std::string& start, char end) {
    // Splits a prose list into its items: "M3, M4 and M5)" gives M3, M4, M5. A missing start gives
    // no items; a missing end character takes the rest of the text.
    std::vector<std::string> out;
    const std::size_t from = text.find(start);
    if (from == std::string::npos) return out;
    std::string list = text.substr(from + start.size());
    list = list.substr(0, list.find(end));
    std::istringstream in(list);
    // Split on whitespace, so an item made of several words would become several items.
    for (std::string word; in >> word;) {
        if (word == "and") continue;
        if (word.ends_with(',')) word.pop_back();
        out.push_back(word);
    }
    return out;
}

// The manual's list of metric screws must be the table's names, "M" and the size, in the table's
// order.
TEST(ManualPage, NamesExactlyTheMetricScrewsKnown) {
    std::vector<std::string> known;
    for (const auto& coarse : talvero::metricCoarsePitches()) known.push_back("M" + std::string(coarse.size));
    EXPECT_EQ(listed(manualText(), "(the coarse pitch of ISO 261, known for ", ')'), known);
}

// What --current excludes, as the program has it: every option that gives
// "exclude each other" beside it.
std::vector<std::string> excludedByCurrent() {
    // Finds what --current excludes from the program itself: each option name is tried with
    // "--current 80 --precision" and a value of 1, and it is kept if the error names the two as
    // excluding each other.
    std::vector<std::string> out;
    for (const std::string_view name : talvero::optionNames()) {
        const std::string option(name);
        // --precision is there so that --current has a use and the line does not fail for lack of
        // one.
        const auto got = answer("--current 80 --precision " + option + " 1");
        if (got.err.find("options '--current' and '" + option + "' exclude each other") != std::string::npos)
            out.push_back(option);
    }
    return out;
}

TEST(ManualPage, NamesWhatCurrentExcludes) {
    std::vector<std::string> excluded = excludedByCurrent();
    // The drive's options number eight; a change there must be made in the manual and the help as
    // well.
    ASSERT_EQ(excluded.size(), 8u);  // the drive's options
    // Sorted, because the probe follows optionNames' order and the manual may list the options in
    // another.
    std::sort(excluded.begin(), excluded.end());
    std::vector<std::string> manual = listed(manualText(), "It excludes the drive's options: ", '.');
    std::sort(manual.begin(), manual.end());
    EXPECT_EQ(manual, excluded);
    // The help says the same.
    const std::string help = collapsed(answer("--help").out);
    // The help names the same options in its "(not with …)" note.
    std::vector<std::string> helped = listed(help, "(not with ", ')');
    std::sort(helped.begin(), helped.end());
    EXPECT_EQ(helped, excluded);
}

// The options that give --current a use are read from the program's own refusal, each is shown to
// be enough alone, and the manual and the help must name the same ones.
TEST(ManualPage, NamesEveryUseOfCurrent) {
    // What the program asks --current for, each of them enough.
    const std::string needs = answer("--current 80").err;
    std::vector<std::string> uses;
    // Starts at 30 to pass the "'--current'" that the message names first: "talvero-axiscalc:
    // option " is 25 characters, so its quote is at 25.
    for (std::size_t at = needs.find("'--", 30); at != std::string::npos; at = needs.find("'--", at + 1))
        uses.push_back(needs.substr(at + 1, needs.find('\'', at + 1) - at - 1));
    ASSERT_EQ(uses.size(), 5u) << needs;
    for (const auto& [use, rest] :
         {std::pair{"--calibrate", " 1:1"}, std::pair{"--precision", ""}, std::pair{"--feed", " 1"},
          std::pair{"--firmware", " grbl --axis x"}, std::pair{"--per-inch", ""}}) {
        EXPECT_NE(std::find(uses.begin(), uses.end(), use), uses.end()) << use;
        // With only --current and this one use (and what the use needs, as --axis for --firmware),
        // the line must be answered, with status 0.
        EXPECT_EQ(answer(std::string("--current 80 ") + use + rest).status, 0) << use;
    }
    std::sort(uses.begin(), uses.end());
    const std::string help = collapsed(answer("--help").out);
    // The manual's and the help's sentences differ only in ':' against ','; both lists end at '('.
    for (const auto& [text, start, end] : {std::tuple{manualText(), "instead of the axis's drive: for ", '('},
                                           std::tuple{help, "instead of the axis's drive, for ", '('}}) {
        std::vector<std::string> named = listed(text, start, end);
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, uses) << start;
    }
}

// Only the README's section "## The command line" is read, up to the next "## " heading or the end
// of the file, and its fenced blocks are the examples.
TEST(Readme, ExamplesOfTheCommandLineAnswerAsPrinted) {
    const std::string readme = readSource("README.md");
    const std::size_t start = readme.find("\n## The command line\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("\n## ", start + 1);
    // With end at npos, end - start is huge and substr takes the rest of the README.
    const std::vector<Example> found = examples(lines(readme.substr(start, end - start)), "```", "```");
    ASSERT_GE(found.size(), 6u);
    for (const Example& example : found) EXPECT_EQ(shownBy(example.command), example.shows) << example.command;
}

// --- The bash completion's lists, against the program's tables ----------

// The words of the completion's "local NAME='...'" line.
std::vector<std::string> completionList(const std::string& completion, const std::string& name) {
    // The line must start a line of the script, indented by four blanks, so a mention of the same
    // text elsewhere is not taken.
    const std::string start = "    local " + name + "='";
    const std::size_t at = completion.find("\n" + start);
    // A missing list gives no words, and the comparison then shows what is missing.
    if (at == std::string::npos) return {};
    const std::size_t from = at + 1 + start.size();
    // The words between the opening quote and the next quote.
    std::istringstream in(completion.substr(from, completion.find('\'', from) - from));
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The axes of "                <firmware>) axes='X Y Z' ;;".
std::string completionAxes(const std::string& completion, std::string_view firmware) {
    // Reads the axes a firmware's case label offers, without their blanks: 'X Y Z' gives "XYZ",
    // the form firmwareAxes has.
    const std::string start = std::string(firmware) + ") axes='";
    std::size_t at = completion.find(start);
    while (at != std::string::npos && completion[at - 1] != ' ') at = completion.find(start, at + 1);
    // "?" is no firmware's axes, so a missing label fails the comparison with a visible value.
    if (at == std::string::npos) return "?";
    std::string axes;
    for (std::size_t i = at + start.size(); i < completion.size() && completion[i] != '\''; ++i)
        if (completion[i] != ' ') axes += completion[i];
    return axes;
}

// The completion script's lists must match the program's tables: the options, belts and metric
// screws in the same order, the named screws known, the microstepping entries selecting their own
// index, and each firmware's axes.
TEST(BashCompletion, OffersWhatTheProgramKnows) {
    std::ifstream file(TALVERO_BASH_COMPLETION, std::ios::binary);
    const std::string completion{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(completion.empty());

    const std::vector<std::string_view> names = talvero::optionNames();
    // The completion offers the options in optionNames' order.
    EXPECT_EQ(completionList(completion, "options"), std::vector<std::string>(names.begin(), names.end()));

    std::vector<std::string> belts;
    for (const auto& profile : talvero::beltProfiles()) belts.emplace_back(profile.name);
    EXPECT_EQ(completionList(completion, "belts"), belts);

    std::vector<std::string> metric;
    for (const auto& coarse : talvero::metricCoarsePitches()) metric.push_back("M" + std::string(coarse.size));
    EXPECT_EQ(completionList(completion, "metric"), metric);
    const std::vector<std::string> screws = completionList(completion, "screws");
    EXPECT_FALSE(screws.empty());
    // Each screw name the completion offers must have a lead known to the program; the completion
    // need not offer them all.
    for (const std::string& screw : screws) EXPECT_TRUE(talvero::namedScrewLead(screw).has_value()) << screw;

    // The window's microstepping entries, each selecting its own.
    const std::vector<std::string> micro = completionList(completion, "micro");
    // Six entries, each given without any change of case, must map to indexes 0 to 5 in their
    // order.
    ASSERT_EQ(micro.size(), 6u);
    for (std::size_t i = 0; i < micro.size(); ++i) {
        talvero::AxisOptions options;
        options.micro = micro[i];
        EXPECT_EQ(talvero::axisFromOptions(options).microIndex, static_cast<int>(i)) << micro[i];
    }

    std::vector<std::string> firmwares;
    std::string anyAxis;
    // The firmware names go in allFirmwares' order, and each firmware's case label must offer
    // exactly its axes.
    for (const talvero::Firmware firmware : talvero::allFirmwares()) {
        firmwares.emplace_back(talvero::firmwareName(firmware));
        EXPECT_EQ(completionAxes(completion, talvero::firmwareName(firmware)), talvero::firmwareAxes(firmware))
            << talvero::firmwareName(firmware);
        // The union of all axes, each letter taken once, in the order first seen.
        for (const char axis : talvero::firmwareAxes(firmware))
            if (anyAxis.find(axis) == std::string::npos) anyAxis += axis;
    }
    EXPECT_EQ(completionList(completion, "firmwares"), firmwares);
    // Without --firmware: every axis of any of them.
    std::string offered = completionAxes(completion, "*");
    // The "*" label may give the axes in another order, so both sides are sorted.
    std::sort(offered.begin(), offered.end());
    std::sort(anyAxis.begin(), anyAxis.end());
    EXPECT_EQ(offered, anyAxis);
}

// --- The help in the user's language, through the process ----------------

struct ProcessRun {
    // The exit status, or -1 when the process did not end by exit (for instance, when a signal
    // ended it).
    int code;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The driver with a language environment of its own.
ProcessRun runWith(const std::string& environment, const std::string& args) {
    // The directory is named after the test and the process id, so that concurrent test processes
    // do not write each other's files.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("cli_test_") + test->name() + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // env -u clears every variable that picks a language, so only the ones in environment count.
    // The program's path is quoted; environment and args go to the shell as written, so the
    // shell's own quoting applies to them.
    const std::string command = std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ") + environment + " '" +
                                AXISCALC_PATH + "' " + args + " < /dev/null > '" + (dir / "out").string() + "' 2> '" +
                                (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    // WIFEXITED and WEXITSTATUS decode what std::system returns on a POSIX system.
    ProcessRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "out"), readFile(dir / "err")};
    // The directory is removed before returning, the outputs having been read.
    std::filesystem::remove_all(dir);
    return run;
}

// Whether a line has a word of prose: three lower-case letters or more,
// nothing else but a final punctuation mark (not a name like
// talvero-axiscalc, TR8x8 or --help).
bool hasProse(const std::string& line) {
    // Trailing punctuation is stripped first, so "steps," and "steps." count: "steps" is prose,
    // while "mm/Umdrehung:", "(200)" and "TR8x8" are not.
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        while (!word.empty() && std::string_view(",.:;)").find(word.back()) != std::string_view::npos) word.pop_back();
        if (word.size() >= 3 && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            return true;
    }
    return false;
}

// The catalog the build makes beside the program (share/locale from bin/).
bool germanCatalogBuilt() {
    // AXISCALC_PATH's directory is bin/, so the catalog is looked for at
    // bin/../share/locale/de/LC_MESSAGES.
    const auto bin = std::filesystem::path(AXISCALC_PATH).parent_path();
    return std::filesystem::exists(bin / ".." / "share" / "locale" / "de" / "LC_MESSAGES" / "talvero-axiscalc.mo");
}

// A German user's environment that this system can give: de_DE.UTF-8
// where that locale is installed, else C.UTF-8 with LANGUAGE=de, which
// gettext follows where the C library does not count C.UTF-8 as the C
// locale (Debian 12's does not, Debian 13's does); "" where neither gives
// German.
std::string germanEnvironment() {
    // The current locale's name is copied first: the string setlocale returns may be overwritten
    // by the next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // setlocale gives null when the locale is not installed, which is only tested here.
    const bool installed = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // The locale is restored, so the test process keeps the locale it had.
    std::setlocale(LC_ALL, saved.c_str());
    if (installed) return "LC_ALL=de_DE.UTF-8";
    const std::string fallback = "LC_ALL=C.UTF-8 LANGUAGE=de";
    // Whether the fallback gives German is found out by running the program: its German help
    // contains "Aufruf:".
    return runWith(fallback, "--help").out.find("Aufruf:") != std::string::npos ? fallback : "";
}

// The help, usage errors and warnings follow the user's language, through a real process.
TEST(Languages, GermanForAGermanLocale) {
    // Both kinds of skip tell what is missing and which package provides it.
    if (!germanCatalogBuilt()) GTEST_SKIP() << "no German catalog: the build found no msgfmt (package gettext)";
    const std::string environment = germanEnvironment();
    if (environment.empty())
        GTEST_SKIP() << "no German locale here (de_DE.UTF-8 not installed: package locales-all), and this C "
                        "library's C.UTF-8 follows no LANGUAGE";
    const ProcessRun german = runWith(environment, "--help");
    // In C.UTF-8 with no LANGUAGE the process must print exactly the in-process English help.
    const ProcessRun english = runWith("LC_ALL=C.UTF-8", "--help");
    EXPECT_EQ(german.code, 0);
    EXPECT_EQ(english.out, answer("--help").out);
    EXPECT_NE(german.out.find("Aufruf: talvero-axiscalc"), std::string::npos) << german.out;
    EXPECT_NE(german.out.find("Vollschritte pro Umdrehung des Motors (200)"), std::string::npos);
    // Every line of prose is translated: none of the English help's lines
    // is left but the examples' command lines and empty ones.
    const std::vector<std::string> germanLines = lines(german.out);
    // Every English line with prose must be missing from the German help; lines without prose,
    // such as option names, may stay as they are.
    for (const std::string& line : lines(english.out)) {
        // The examples' command lines are the same in both languages, so they are not checked.
        if (!hasProse(line) || line.starts_with("    talvero-axiscalc ")) continue;  // an example's command
        EXPECT_TRUE(std::find(germanLines.begin(), germanLines.end(), line) == germanLines.end()) << line;
    }

    // A usage error in German, with »…« quotes around the names.
    const ProcessRun usage = runWith(environment, "--steps --micro 8x");
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.err, "talvero-axiscalc: Option »--steps« braucht einen Wert; siehe »talvero-axiscalc --help«\n");
    // The calculation's messages and the result lines stay the window's.
    const ProcessRun failed = runWith(environment, "--ratio 20:0");
    EXPECT_EQ(failed.code, 3);
    EXPECT_EQ(failed.err, "'20:0' ist kein gültiges Übersetzungsverhältnis.\n");
    // 80 × 30000 / 60 = 40000 steps per second, above the default limit of 30000, so it warns, in
    // German, with status 0.
    const ProcessRun warned = runWith(environment, "--current 80 --feed 30000");
    EXPECT_EQ(warned.code, 0);
    EXPECT_EQ(warned.out, "Steps/Sekunde: 40000.000\n");
    EXPECT_EQ(warned.err,
              "talvero-axiscalc: Warnung: 40000.000 Schritte pro Sekunde sind mehr als die Grenze von 30000.000 "
              "(--max-rate)\n");
}

// The C locale has no translations, whatever LANGUAGE asks for.
TEST(Languages, EnglishInTheCLocaleWhateverLanguageSays) {
    // gettext's rule: the C locale has no translations.
    const ProcessRun run = runWith("LC_ALL=C LANGUAGE=de", "--foo");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "talvero-axiscalc: unknown option '--foo'; see talvero-axiscalc --help\n");
}

}  // namespace
