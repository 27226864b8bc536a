#pragma once
// The answer to options beyond the window (options.h beyondTheWindow):
// every number exact (drive.h), each line in the window's style, a number
// in the fixed format joined to a literal. The lines, in this order, each
// only when asked for:
//   <S> step/mm                   the window's three lines, for the axis
//   Steps/Umdrehung: <n>          (not with --current, which stands for
//   mm/Umdrehung: <d>              the axis)
//   <S × 25.4> step/in            --per-inch (with --current only
//   in/Umdrehung: <d ÷ 25.4>       the first, and not with --calibrate)
//   Kalibriert: <S'> step/mm      --calibrate (with --per-inch also in
//                                 step/in); S' is what follows uses
//   µm/Vollschritt: <µm>          --precision
//   µm/Mikroschritt: <µm>
//   step/mm ganzzahlig: ja|nein   (with --per-inch also step/in)
//   Abweichung durch Rundung: <µm> µm/m
//   Abweichung der Firmware-Zeile: <µm> µm/m   (with --firmware: what
//                                 the number the firmware holds costs)
//   Steps/Sekunde: <rate>         --feed
//   <the firmware's lines>        --firmware, --axis (firmware.h)
// Failures are the window's kind of message, checked in the order the
// options are read: motor steps, microstepping, the drive (pitch or lead
// or threads per inch, then the starts; a belt's profile or pitch, then
// its teeth), the ratio, the arithmetic of the axis, then --current,
// --calibrate, --feed, --max-rate, and the arithmetic of each line.

#include <optional>
#include <string>

#include "options.h"
#include "result.h"

namespace talvero {

// A step rate past its limit: both in the fixed format.
struct StepRateWarning {
    std::string rate;
    std::string limit;
};

struct Report {
    std::string lines;  // each with its line break
    std::optional<StepRateWarning> warning;
};

// The report for the options read (options.h readExactRequest), or the
// calculation's message without the error box's full stop. It reads
// nothing: it calculates and writes.
[[nodiscard]] Result<Report> exactReport(const ExactRequest& request);

}  // namespace talvero
