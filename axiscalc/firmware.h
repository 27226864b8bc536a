#pragma once
// The lines to paste into a machine's firmware, each in that firmware's
// own syntax and units (millimetres for all of them).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drive.h"
#include "shortest.h"

namespace talvero {

enum class Firmware { Grbl, GrblHal, Marlin, RepRap, Klipper, FluidNC };

// The firmware of a name given on the command line, ignoring case:
// grbl, grblhal, marlin, reprap (RepRapFirmware), klipper, fluidnc.
[[nodiscard]] std::optional<Firmware> firmwareNamed(std::string_view name);
// The names, for messages: "grbl, grblhal, marlin, reprap, klipper, fluidnc".
[[nodiscard]] std::string_view firmwareNames();
// Every firmware, in that order.
[[nodiscard]] std::span<const Firmware> allFirmwares();
// The firmware's name as given on the command line.
[[nodiscard]] std::string_view firmwareName(Firmware firmware);

// The axes the firmware's line can set, in upper case: GRBL "XYZ" ($100 to
// $102, as GRBL 1.1 is built), grblHAL "XYZABC" ($100 to $105), Marlin
// "XYZE", RepRapFirmware "XYZUVWABCE", Klipper "XYZE" (E: [extruder]),
// FluidNC "XYZABC".
[[nodiscard]] std::string_view firmwareAxes(Firmware firmware);
// The firmware of the same family that has an axis the one given lacks
// (grblHAL for GRBL's A, B and C); empty where there is none.
[[nodiscard]] std::optional<Firmware> firmwareWithAxis(Firmware firmware, char axis);

// How the firmware reads the number of its line: GRBL's own read_float
// (grblHAL keeps it), Klipper (Python) into a double, the others into a
// float.
[[nodiscard]] NumberReading firmwareReading(Firmware firmware);
// Whether the firmware's number is Klipper's rotation distance (mm per
// turn) rather than steps per mm.
[[nodiscard]] bool takesRotationDistance(Firmware firmware);

// What the lines are made of: the number's text as the firmware is to
// read it (shortestHeld).
struct FirmwareValues {
    char axis = 'X';                    // one of firmwareAxes, upper case
    std::string stepsPerMm;             // GRBL, grblHAL, Marlin, RepRapFirmware, FluidNC
    std::string rotationDistance;       // Klipper: mm per turn of the motor, or of the last gear
    std::int32_t fullSteps = 0;         // Klipper
    std::int32_t microstepping = 0;     // Klipper
    std::span<const RatioStage> gears;  // Klipper's gear_ratio; empty without a reduction
};

// The lines, each with its line break:
//   GRBL, grblHAL   $100=400
//   Marlin          M92 X400, then M500 to keep it
//   RepRapFirmware  M92 X400
//   Klipper         [stepper_x], rotation_distance: 8, microsteps: 16,
//                   full_steps_per_rotation: 200, and with a reduction
//                   gear_ratio: 60:20 (Klipper writes driven side first)
//   FluidNC         axes:, x:, steps_per_mm: 400, indented as YAML
[[nodiscard]] std::string firmwareLines(Firmware firmware, const FirmwareValues& values);

}  // namespace talvero
