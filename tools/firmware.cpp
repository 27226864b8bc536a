/*
 * Maps firmware names to an enumerator and turns one axis's computed values into the configuration
 * text each firmware expects. One constant table ties each firmware's lowercase name to its
 * enumerator and its axis letters. The lookups by name, by enumerator and by axis letter read that
 * table, while firmwareLines picks the output format with a switch.
 */
#include "firmware.h"

#include <algorithm>
#include <array>

namespace talvero {

namespace {

struct FirmwareRule {
    std::string_view name;
    Firmware firmware;
    std::string_view axes;
};
// Names are stored in lowercase, which firmwareNamed relies on: it lowers only the input's
// characters.
constexpr std::array<FirmwareRule, 5> kFirmwares{{
    {"grbl", Firmware::Grbl, "XYZABC"},
    {"marlin", Firmware::Marlin, "XYZE"},
    {"reprap", Firmware::RepRap, "XYZUVWABCE"},
    {"klipper", Firmware::Klipper, "XYZE"},
    {"fluidnc", Firmware::FluidNC, "XYZABC"},
}};

const FirmwareRule& ruleOf(Firmware firmware) {
    return *std::find_if(kFirmwares.begin(), kFirmwares.end(),
                         [firmware](const FirmwareRule& rule) { return rule.firmware == firmware; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Matching ignores case only on the input side, so "Marlin" and "MARLIN" both find Marlin. The
// size check comes first because this std::equal reads as many characters of the rule's name as
// the input has.
std::optional<Firmware> firmwareNamed(std::string_view name) {
    for (const auto& rule : kFirmwares) {
        if (name.size() == rule.name.size() &&
            std::equal(name.begin(), name.end(), rule.name.begin(), [](char a, char b) { return lowerAscii(a) == b; }))
            return rule.firmware;
    }
    return std::nullopt;
}

std::string_view firmwareNames() { return "grbl, marlin, reprap, klipper, fluidnc"; }

std::string_view firmwareName(Firmware firmware) { return ruleOf(firmware).name; }

std::string_view firmwareAxes(Firmware firmware) { return ruleOf(firmware).axes; }

std::string firmwareLines(Firmware firmware, const FirmwareValues& values) {
    const std::string axis(1, values.axis);
    const std::string lowerAxis(1, lowerAscii(values.axis));
    switch (firmware) {
        case Firmware::Grbl: {
            // The Grbl setting number is 100 plus the axis letter's position in "XYZABC": Z is at
            // 2, giving "$102=".
            const auto index = firmwareAxes(firmware).find(values.axis);
            return "$" + std::to_string(100 + index) + "=" + values.stepsPerMm + "\n";
        }
        case Firmware::Marlin: return "M92 " + axis + values.stepsPerMm + "\nM500\n";
        case Firmware::RepRap: return "M92 " + axis + values.stepsPerMm + "\n";
        case Firmware::Klipper: {
            // The extruder has its own section; any other axis gets a section named by its
            // lowercase letter, such as "[stepper_x]".
            std::string lines = values.axis == 'E' ? "[extruder]\n" : "[stepper_" + lowerAxis + "]\n";
            lines += "rotation_distance: " + values.rotationDistance + "\n";
            lines += "microsteps: " + std::to_string(values.microstepping) + "\n";
            lines += "full_steps_per_rotation: " + std::to_string(values.fullSteps) + "\n";
            // Each gear pair is written driven side first, with pairs separated by a comma, e.g.
            // "gear_ratio: 80:20, 60:15". Without gears the line is left out.
            if (!values.gears.empty()) {
                lines += "gear_ratio: ";
                for (std::size_t i = 0; i < values.gears.size(); ++i) {
                    if (i > 0) lines += ", ";
                    lines += values.gears[i].drivenSide;
                    lines += ':';
                    lines += values.gears[i].motorSide;
                }
                lines += '\n';
            }
            return lines;
        }
        case Firmware::FluidNC: return "axes:\n  " + lowerAxis + ":\n    steps_per_mm: " + values.stepsPerMm + "\n";
    }
    // Reached only when firmware holds none of the enumerators handled above.
    return {};
}

}  // namespace talvero
