#include "firmware.h"

#include <algorithm>
#include <array>

#include "chars.h"

namespace talvero {

namespace {

struct FirmwareRule {
    std::string_view name;
    Firmware firmware;
    std::string_view axes;
};
// GRBL 1.1 is built with three axes; grblHAL, its multi-axis descendant,
// numbers the same settings on for A, B and C.
constexpr std::array<FirmwareRule, 6> kFirmwares{{
    {"grbl", Firmware::Grbl, "XYZ"},
    {"grblhal", Firmware::GrblHal, "XYZABC"},
    {"marlin", Firmware::Marlin, "XYZE"},
    {"reprap", Firmware::RepRap, "XYZUVWABCE"},
    {"klipper", Firmware::Klipper, "XYZE"},
    {"fluidnc", Firmware::FluidNC, "XYZABC"},
}};

const FirmwareRule& ruleOf(Firmware firmware) {
    return *std::find_if(kFirmwares.begin(), kFirmwares.end(),
                         [firmware](const FirmwareRule& rule) { return rule.firmware == firmware; });
}

}  // namespace

std::optional<Firmware> firmwareNamed(std::string_view name) {
    for (const auto& rule : kFirmwares) {
        if (sameIgnoringCase(name, rule.name)) return rule.firmware;
    }
    return std::nullopt;
}

std::string_view firmwareNames() { return "grbl, grblhal, marlin, reprap, klipper, fluidnc"; }

std::span<const Firmware> allFirmwares() {
    static constexpr std::array<Firmware, kFirmwares.size()> kAll = [] {
        std::array<Firmware, kFirmwares.size()> all{};
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = kFirmwares[i].firmware;
        return all;
    }();
    return kAll;
}

std::optional<Firmware> firmwareWithAxis(Firmware firmware, char axis) {
    if (firmware == Firmware::Grbl && firmwareAxes(Firmware::GrblHal).find(axis) != std::string_view::npos)
        return Firmware::GrblHal;
    return std::nullopt;
}

std::string_view firmwareName(Firmware firmware) { return ruleOf(firmware).name; }

std::string_view firmwareAxes(Firmware firmware) { return ruleOf(firmware).axes; }

NumberReading firmwareReading(Firmware firmware) {
    switch (firmware) {
        case Firmware::Grbl:
        case Firmware::GrblHal: return NumberReading::Grbl;  // read_float, kept from GRBL
        case Firmware::Klipper: return NumberReading::Double;
        case Firmware::Marlin:
        case Firmware::RepRap:
        case Firmware::FluidNC: break;
    }
    return NumberReading::Float;
}

bool takesRotationDistance(Firmware firmware) { return firmware == Firmware::Klipper; }

std::string firmwareLines(Firmware firmware, const FirmwareValues& values) {
    const char lowerAxis = lowerAscii(values.axis);
    std::string lines;
    switch (firmware) {
        case Firmware::Grbl:
        case Firmware::GrblHal:
            lines += '$';
            lines += std::to_string(100 + firmwareAxes(firmware).find(values.axis));
            lines += '=';
            lines += values.stepsPerMm;
            lines += '\n';
            break;
        case Firmware::Marlin:
        case Firmware::RepRap:
            lines += "M92 ";
            lines += values.axis;
            lines += values.stepsPerMm;
            lines += '\n';
            if (firmware == Firmware::Marlin) lines += "M500\n";  // kept over a restart
            break;
        case Firmware::Klipper:
            if (values.axis == 'E') {
                lines += "[extruder]\n";
            } else {
                lines += "[stepper_";
                lines += lowerAxis;
                lines += "]\n";
            }
            lines += "rotation_distance: ";
            lines += values.rotationDistance;
            lines += "\nmicrosteps: ";
            lines += std::to_string(values.microstepping);
            lines += "\nfull_steps_per_rotation: ";
            lines += std::to_string(values.fullSteps);
            lines += '\n';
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
            break;
        case Firmware::FluidNC:
            lines += "axes:\n  ";
            lines += lowerAxis;
            lines += ":\n    steps_per_mm: ";
            lines += values.stepsPerMm;
            lines += '\n';
            break;
    }
    return lines;
}

}  // namespace talvero
