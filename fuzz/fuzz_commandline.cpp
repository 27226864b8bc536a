// The command line for people over arbitrary argument vectors: never a
// crash, an exit status the manual page documents (0, 2 or 3: the options
// read no stream, so never 1), standard output and standard error as that
// status has them, and every line of a success in a form the manual page's
// RESULT LINES give, in its order, each at most once, the firmware's lines
// last. The forms are checked by plain pattern code here, not by the
// program's own formatting. The work is bounded by the arguments' length:
// the allocations one answer makes (counted through the sanitizer's
// allocation hook) stay within a bound linear in it.
//
// Input: the arguments, separated by NUL bytes.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sanitizer/allocator_interface.h>

#include "commandline.h"
#include "fuzz_common.h"
#include "messages.h"

namespace {

std::atomic<std::size_t> allocations{0};

void countAllocation(const volatile void* /*pointer*/, std::size_t /*size*/) { ++allocations; }
void ignoreFree(const volatile void* /*pointer*/) {}

bool isNumber(std::string_view s) { return isFixedForm(s) || isExponentForm(s); }

// A firmware's number: a plain decimal "-?[0-9]+(\.[0-9]+)?" or the
// window's exponent form. GRBL's may also start at the point, "-?\.[0-9]+":
// its reading counts a leading 0 among the eight digits it keeps.
bool isNumberOfFirmware(std::string_view s, bool grbl) {
    if (isExponentForm(s)) return true;
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    if (i == start && !(grbl && i < s.size() && s[i] == '.')) return false;
    if (i == s.size()) return true;
    if (s[i] != '.' || i + 1 == s.size()) return false;
    for (++i; i < s.size(); ++i)
        if (!isDigit(s[i])) return false;
    return true;
}

bool isFirmwareNumber(std::string_view s) { return isNumberOfFirmware(s, false); }
bool isGrblNumber(std::string_view s) { return isNumberOfFirmware(s, true); }

bool isWhole(std::string_view s) {
    if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
    for (const char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// head + N + tail, N as `number` says.
bool isLine(std::string_view line, std::string_view head, std::string_view tail, bool (*number)(std::string_view)) {
    if (line.size() < head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail)) return false;
    return number(line.substr(head.size(), line.size() - head.size() - tail.size()));
}

bool isYesNo(std::string_view s) { return s == "ja" || s == "nein"; }

// The result lines of the manual page, in its order.
constexpr std::size_t kResultKinds = 14;
struct Form {
    std::string_view head;
    std::string_view tail;
    bool (*number)(std::string_view);
};
constexpr std::array<Form, kResultKinds> kResultForms{{
    {"", " step/mm", isNumber},
    {"Steps/Umdrehung: ", "", isNumber},
    {"mm/Umdrehung: ", "", isNumber},
    {"", " step/in", isNumber},
    {"in/Umdrehung: ", "", isNumber},
    {"Kalibriert: ", " step/mm", isNumber},
    {"Kalibriert: ", " step/in", isNumber},
    {"µm/Vollschritt: ", "", isNumber},
    {"µm/Mikroschritt: ", "", isNumber},
    {"step/mm ganzzahlig: ", "", isYesNo},
    {"step/in ganzzahlig: ", "", isYesNo},
    {"Abweichung durch Rundung: ", " µm/m", isNumber},
    {"Abweichung der Firmware-Zeile: ", " µm/m", isNumber},
    {"Steps/Sekunde: ", "", isNumber},
}};

// One side of a Klipper gear ratio: a side as typed, without blanks
// around it and without the separators.
bool isGearSide(std::string_view s) {
    return !s.empty() && s.front() != ' ' && s.back() != ' ' && s.find_first_of(":,\n") == std::string_view::npos;
}

bool isGearRatio(std::string_view s) {
    for (;;) {
        const auto comma = s.find(", ");
        const std::string_view stage = s.substr(0, comma);
        const auto colon = stage.find(':');
        if (colon == std::string_view::npos || !isGearSide(stage.substr(0, colon)) ||
            !isGearSide(stage.substr(colon + 1)))
            return false;
        if (comma == std::string_view::npos) return true;
        s.remove_prefix(comma + 2);
    }
}

bool isFirmwareLine(std::string_view line) {
    if (line.size() > 5 && line.starts_with("$10") && line[3] >= '0' && line[3] <= '5' && line[4] == '=')
        return isGrblNumber(line.substr(5));
    if (line.size() > 5 && line.starts_with("M92 ") && line[4] >= 'A' && line[4] <= 'Z')
        return isFirmwareNumber(line.substr(5));
    if (line == "M500" || line == "[extruder]" || line == "axes:") return true;
    if (line.size() == 11 && line.starts_with("[stepper_") && line[9] >= 'a' && line[9] <= 'z' && line[10] == ']')
        return true;
    if (line.size() == 4 && line.starts_with("  ") && line[2] >= 'a' && line[2] <= 'z' && line[3] == ':') return true;
    return isLine(line, "rotation_distance: ", "", isFirmwareNumber) || isLine(line, "microsteps: ", "", isWhole) ||
           isLine(line, "full_steps_per_rotation: ", "", isWhole) ||
           isLine(line, "    steps_per_mm: ", "", isFirmwareNumber) || isLine(line, "gear_ratio: ", "", isGearRatio);
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto cut = text.find('\n');
        out.push_back(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    }
    return out;
}

// The answer's lines in the manual's order; whether a step rate was shown.
void checkResultLines(std::string_view out, bool& rateShown) {
    FUZZ_CHECK(!out.empty() && out.back() == '\n', "output '%.*s'", static_cast<int>(out.size()), out.data());
    std::size_t next = 0;  // the first kind still allowed
    bool firmware = false;
    for (const std::string_view line : lines(out)) {
        std::size_t kind = kResultKinds;
        if (!firmware) {
            for (std::size_t k = next; k < kResultKinds; ++k) {
                if (isLine(line, kResultForms[k].head, kResultForms[k].tail, kResultForms[k].number)) {
                    kind = k;
                    break;
                }
            }
        }
        if (kind < kResultKinds) {
            next = kind + 1;
            if (kind == kResultKinds - 1) rateShown = true;
            continue;
        }
        FUZZ_CHECK(isFirmwareLine(line), "line '%.*s' of no form, or out of order", static_cast<int>(line.size()),
                   line.data());
        firmware = true;
    }
}

bool isWarning(std::string_view err) {
    constexpr std::string_view head = "talvero-axiscalc: warning: ";
    constexpr std::string_view middle = " steps per second are more than the limit of ";
    constexpr std::string_view tail = " (--max-rate)\n";
    if (!err.starts_with(head) || !err.ends_with(tail)) return false;
    const std::string_view numbers = err.substr(head.size(), err.size() - head.size() - tail.size());
    const auto cut = numbers.find(middle);
    return cut != std::string_view::npos && isNumber(numbers.substr(0, cut)) &&
           isNumber(numbers.substr(cut + middle.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::string_view rest = input; !rest.empty();) {
        const auto cut = rest.find('\0');
        args.push_back(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    if (args.empty()) return 0;  // no arguments: the JSON lines, fuzz_driver's

    const talvero::EnglishMessages english;
    allocations = 0;
    const auto got = talvero::answerCommandLine(args, english, "1.0.0.0");
    const std::size_t made = allocations;
    // A few per argument and per number read, a few dozen per line shown;
    // a loop that repeats with the length of a number would go far beyond.
    FUZZ_CHECK(made <= 2000 + 4 * size, "%zu allocations for %zu bytes of arguments", made, size);

    switch (got.status) {
        case talvero::kExitDone: {
            if (got.out.starts_with("usage: ")) {
                const std::string_view help[] = {"--help"};
                FUZZ_CHECK(got.out == talvero::answerCommandLine(help, english, "1.0.0.0").out, "another help");
                FUZZ_CHECK(got.err.empty(), "help with '%s'", got.err.c_str());
                break;
            }
            if (got.out == "talvero-axiscalc 1.0.0.0\n") {
                FUZZ_CHECK(got.err.empty(), "version with '%s'", got.err.c_str());
                break;
            }
            bool rateShown = false;
            checkResultLines(got.out, rateShown);
            FUZZ_CHECK(got.err.empty() || (rateShown && isWarning(got.err)), "with success: '%s'", got.err.c_str());
            break;
        }
        case talvero::kExitUsage:
            FUZZ_CHECK(got.out.empty(), "bad usage with output '%s'", got.out.c_str());
            FUZZ_CHECK(
                got.err.starts_with("talvero-axiscalc: ") && got.err.ends_with("; see talvero-axiscalc --help\n"),
                "bad usage said as '%s'", got.err.c_str());
            break;
        case talvero::kExitCalcFailed:
            FUZZ_CHECK(got.out.empty(), "failure with output '%s'", got.out.c_str());
            FUZZ_CHECK(got.err.size() > 2 && got.err.ends_with(".\n"), "failure said as '%s'", got.err.c_str());
            break;
        default: FUZZ_CHECK(false, "exit status %d", got.status);
    }
    return 0;
}
