#pragma once
// The lines to paste into a machine's firmware, each in that firmware's
// own syntax and units (millimetres for all of them).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drive.h"

namespace talvero {

enum class Firmware { Grbl, Marlin, RepRap, Klipper, FluidNC };

// The firmware of a name given on the command line, ignoring case:
// grbl, marlin, reprap (RepRapFirmware), klipper, fluidnc.
[[nodiscard]] std::optional<Firmware> firmwareNamed(std::string_view name);
// The names, for messages: "grbl, marlin, reprap, klipper, fluidnc".
[[nodiscard]] std::string_view firmwareNames();
// The firmware's name as given on the command line.
[[nodiscard]] std::string_view firmwareName(Firmware firmware);

// The axes the firmware's line can set, in upper case: GRBL "XYZABC"
// ($100 to $105; A to C as grblHAL has them), Marlin "XYZE", RepRapFirmware
// "XYZUVWABCE", Klipper "XYZE" (E: [extruder]), FluidNC "XYZABC".
[[nodiscard]] std::string_view firmwareAxes(Firmware firmware);

// What the lines are made of, as their texts in the fixed format.
struct FirmwareValues {
    char axis = 'X';                    // one of firmwareAxes, upper case
    std::string stepsPerMm;             // GRBL, Marlin, RepRapFirmware, FluidNC
    std::string rotationDistance;       // Klipper: mm per turn of the motor, or of the last gear
    std::int32_t fullSteps = 0;         // Klipper
    std::int32_t microstepping = 0;     // Klipper
    std::span<const RatioStage> gears;  // Klipper's gear_ratio; empty without a reduction
};

// The lines, each with its line break:
//   GRBL            $100=400.000
//   Marlin          M92 X400.000, then M500 to keep it
//   RepRapFirmware  M92 X400.000
//   Klipper         [stepper_x], rotation_distance: 8.000, microsteps: 16,
//                   full_steps_per_rotation: 200, and with a reduction
//                   gear_ratio: 60:20 (Klipper writes driven side first)
//   FluidNC         axes:, x:, steps_per_mm: 400.000, indented as YAML
[[nodiscard]] std::string firmwareLines(Firmware firmware, const FirmwareValues& values);

}  // namespace talvero
