#pragma once
// The axis calculation: steps per millimetre for GRBL, microsteps and
// millimetres per motor revolution for EstlCAM, for a lead-screw or a belt
// drive. A pure function of the window's fields; it knows nothing of the
// window itself.

#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "decimal.h"
#include "result.h"
#include "tables.h"

namespace talvero {

enum class Drive { LeadScrew, Belt };

// The axis data as the window holds it. The views must outlive the call.
struct AxisData {
    std::string_view motorSteps;  // motor-steps field, full steps per revolution
    int microIndex = -1;          // microstepping selector: kMicrosteppingEntries, -1 none
    std::string_view microText;   // what the microstepping selector shows
    std::string_view pitch;       // pitch field, mm per revolution of the screw
    Drive drive = Drive::Belt;
    int beltIndex = -1;         // belt-profile selector: kBeltProfiles up to kWindowBeltProfiles, -1 none
    std::string_view beltText;  // what the belt-profile selector shows
    std::string_view teeth;     // teeth on the motor pulley
};

// One result line, held in place: every line a calculation writes fits
// (the longest, "Steps/Umdrehung: " and a number of 16 characters, has 33),
// so that making one allocates nothing. view() reads it; it converts to a
// std::string.
class ResultLine {
public:
    static constexpr std::size_t kCapacity = 47;

    ResultLine() = default;
    // The line write puts into its buffer, given the buffer's start and
    // returning the end of what it wrote. Precondition: at most kCapacity.
    template <std::invocable<char*> Write>
    [[nodiscard]] static ResultLine written(Write write) {
        ResultLine line;
        const char* end = write(line.text_.data());
        assert(end - line.text_.data() <= static_cast<std::ptrdiff_t>(kCapacity));
        line.size_ = static_cast<std::uint8_t>(end - line.text_.data());
        return line;
    }

    [[nodiscard]] std::string_view view() const { return {text_.data(), size_}; }
    operator std::string() const { return std::string(view()); }
    friend bool operator==(const ResultLine& a, const ResultLine& b) { return a.view() == b.view(); }

private:
    std::array<char, kCapacity> text_{};
    std::uint8_t size_ = 0;
};

// The three result lines, each without its line break.
struct AxisLines {
    ResultLine grbl;                // "<spmm> step/mm", for the GRBL box
    ResultLine stepsPerRevolution;  // "Steps/Umdrehung: <spu>", first EstlCAM line
    ResultLine mmPerRevolution;     // "mm/Umdrehung: <mmpu>", second EstlCAM line
    friend bool operator==(const AxisLines&, const AxisLines&) = default;
};

// Why a calculation stopped. boxesCleared tells whether it got past the
// point where the result boxes are emptied: a failure in the motor steps,
// the microstepping or the pitch leaves them as they were, every later one
// leaves them empty.
struct CalcFailure {
    std::string message;  // without the full stop the error box adds
    bool boxesCleared = false;
    friend bool operator==(const CalcFailure&, const CalcFailure&) = default;
};

// The error box's text for a failure's message: the message with a full
// stop added when its last character's code lies above that of '.'
// ("Gleitkommaüberlauf."; "ends in '" stays). On UTF-8 the last byte
// decides alike: every byte of a character beyond ASCII lies above '.'.
[[nodiscard]] std::string errorBoxText(std::string message);

// The microstepping factor of the selector: the selected entry's (index 0
// to 5 for "1x" to "32x", tables.h), or with no entry selected the
// selector's text as a factor 1 to 256, blanks around it and an optional
// final 'x' allowed ("'<text>' ist kein gültiger Microstepping-Faktor").
[[nodiscard]] Result<int> microsteppingFactor(int index, std::string_view text);

// The ranges the motor steps and the pulley teeth must lie in, from 0.
inline constexpr int kMaxMotorSteps = 65535;
inline constexpr int kMaxPulleyTeeth = 255;

// The motor: full steps per revolution and the microstepping factor.
struct Motor {
    std::int32_t fullSteps = 0;
    std::int32_t microstepping = 0;
    [[nodiscard]] std::int32_t microstepsPerRevolution() const { return fullSteps * microstepping; }
};

// The motor read from its two fields, in this order: the motor steps by the
// integer conversion, then 0..kMaxMotorSteps ("'<text>' liegt nicht im
// gültigen Bereich von 0 bis 65535"); the microstepping by
// microsteppingFactor.
[[nodiscard]] Result<Motor> readMotor(std::string_view motorSteps, int microIndex, std::string_view microText);

// The teeth on the pulley: the integer conversion, then 0..kMaxPulleyTeeth.
[[nodiscard]] Result<int> readPulleyTeeth(std::string_view text);

// The window's two drives, each a value of its own kind (drive.h adds the
// command line's further kinds). A number typed is held in its decimal
// form, which each arithmetic converts its own way; the views in it must
// outlive the axis.
struct ScrewPitch {  // a lead screw of this pitch, mm per revolution
    DecimalForm pitch;
};
struct BeltByProfile {  // a toothed belt of a profile of tables.h
    const BeltProfile* profile = nullptr;
    int teeth = 0;  // on the motor pulley, 0..kMaxPulleyTeeth
};

// The axis as the window calculates it.
struct WindowAxis {
    template <typename Kind>
    WindowAxis(Motor m, Kind kind) : motor(m), drive(std::in_place_type<Kind>, std::move(kind)) {}

    Motor motor;
    std::variant<ScrewPitch, BeltByProfile> drive;
};

// The window's fields read into its axis. The fields are checked in this
// order, and the first failure is the answer:
//  1. motor steps: integer conversion, then 0..kMaxMotorSteps
//     ("'<text>' liegt nicht im gültigen Bereich von 0 bis 65535");
//  2. microstepping: the selected entry, or for no entry the text as a factor
//     1..256 with an optional final 'x' ("'<text>' ist kein gültiger
//     Microstepping-Faktor");
//  3. pitch, read for both drives: real conversion, then double overflow
//     (with a lead screw the overflow is the arithmetic's first check,
//     where nothing else can fail before it);
//     -- the result boxes are emptied here --
//  4. belt only: the profile, one the window's selector lists ("'<text>' ist
//     kein gültiges Riemenprofil"), then the teeth: integer conversion, then
//     0..kMaxPulleyTeeth.
[[nodiscard]] Result<WindowAxis, CalcFailure> readWindowAxis(const AxisData& fields);

// The window's arithmetic and its lines: the pitch stored as a double
// (failing with "Gleitkommaüberlauf" beyond one, the result boxes as they
// were), then division by zero ("Gleitkommadivision durch Null"), 0/0
// ("Ungültige Gleitkommaoperation"), a quotient beyond a double
// ("Gleitkommaüberlauf"). The quotients are formed with a 64-bit
// significand and stored as doubles.
[[nodiscard]] Result<AxisLines, CalcFailure> windowLines(const WindowAxis& axis);

// Runs the calculation: readWindowAxis, then windowLines.
[[nodiscard]] Result<AxisLines, CalcFailure> calculate(const AxisData& axis);

}  // namespace talvero
