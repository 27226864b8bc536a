// The axis calculation: worked examples, every failure with its message and
// the state it leaves the result boxes in, and the order in which the fields
// are checked.

#include "axis.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

using talvero::AxisData;
using talvero::AxisLines;
using talvero::calculate;
using talvero::Drive;

namespace {

// The window's start-up values: 200 steps, "8x", belt HTD-3M, 16 teeth, pitch 1.25.
struct Axis {
    std::string steps = "200";
    int micro = 3;
    std::string microText = "8x";
    std::string pitch = "1.25";
    Drive drive = Drive::Belt;
    int belt = 0;
    std::string beltText = "HTD-3M";
    std::string teeth = "16";

    Axis& screw() { return drive = Drive::LeadScrew, *this; }
    Axis& withSteps(std::string s) { return steps = std::move(s), *this; }
    Axis& withMicro(int index, std::string text) { return micro = index, microText = std::move(text), *this; }
    Axis& withPitch(std::string p) { return pitch = std::move(p), *this; }
    Axis& withBelt(int index, std::string text) { return belt = index, beltText = std::move(text), *this; }
    Axis& withTeeth(std::string t) { return teeth = std::move(t), *this; }

    [[nodiscard]] AxisData data() const { return {steps, micro, microText, pitch, drive, belt, beltText, teeth}; }
};

std::ostream& operator<<(std::ostream& os, const Axis& a) {
    return os << (a.drive == Drive::Belt ? "belt" : "screw") << " steps='" << a.steps << "' micro=" << a.micro << "/'"
              << a.microText << "' pitch='" << a.pitch << "' belt=" << a.belt << "/'" << a.beltText << "' teeth='"
              << a.teeth << "'";
}

struct Example {
    Axis axis;
    std::string grbl, steps, mm;
};

std::ostream& operator<<(std::ostream& os, const Example& e) { return os << e.axis; }

class Calculates : public testing::TestWithParam<Example> {};

TEST_P(Calculates, ThreeLines) {
    const auto& p = GetParam();
    const auto result = calculate(p.axis.data());
    ASSERT_TRUE(result.ok()) << result.error().message;
    const AxisLines& lines = result.value();
    EXPECT_EQ(std::string(lines.grbl), p.grbl + " step/mm");
    EXPECT_EQ(std::string(lines.stepsPerRevolution), "Steps/Umdrehung: " + p.steps);
    EXPECT_EQ(std::string(lines.mmPerRevolution), "mm/Umdrehung: " + p.mm);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, Calculates, testing::Values(
    Example{Axis{}, "33.333", "1600.000", "48.000"},
    Example{Axis{}.screw(), "1280.000", "1600.000", "1.250"},
    Example{Axis{}.withBelt(1, "GT2").withTeeth("20").withMicro(4, "16x"), "80.000", "3200.000", "40.000"},
    Example{Axis{}.withMicro(2, "4x"), "16.667", "800.000", "48.000"},
    Example{Axis{}.screw().withMicro(1, "2x"), "320.000", "400.000", "1.250"},
    Example{Axis{}.screw().withMicro(1, "2x").withPitch("3"), "133.333", "400.000", "3.000"},
    Example{Axis{}.screw().withPitch("-1.25"), "-1280.000", "1600.000", "-1.250"},
    Example{Axis{}.screw().withPitch("  1.25  "), "1280.000", "1600.000", "1.250"},
    Example{Axis{}.screw().withPitch("1.6e10"), "0.000", "1600.000", "1.6E010"},
    Example{Axis{}.screw().withPitch("1e-7"), "1.6E010", "1600.000", "0.000"},
    Example{Axis{}.withSteps(" 200"), "33.333", "1600.000", "48.000"},
    Example{Axis{}.withSteps("$C8"), "33.333", "1600.000", "48.000"},
    Example{Axis{}.withSteps("0").screw(), "0.000", "0.000", "1.250"},
    Example{Axis{}.withSteps("65535").withMicro(5, "32x").screw().withPitch("1"), "2097120.000", "2097120.000", "1.000"},
    Example{Axis{}.withTeeth("255").withBelt(1, "GT2"), "3.137", "1600.000", "510.000"},
    // the pitch is read for a belt too, but only the belt counts
    Example{Axis{}.withPitch("0"), "33.333", "1600.000", "48.000"},
    // a factor typed into the microstepping selector when no entry is chosen
    Example{Axis{}.screw().withMicro(-1, "64x"), "10240.000", "12800.000", "1.250"},
    Example{Axis{}.screw().withMicro(-1, " 256X "), "40960.000", "51200.000", "1.250"},
    Example{Axis{}.screw().withMicro(-1, "10"), "1600.000", "2000.000", "1.250"},
    Example{Axis{}.screw().withMicro(6, "64"), "10240.000", "12800.000", "1.250"},
    Example{Axis{}.screw().withMicro(-1, "0001x"), "160.000", "200.000", "1.250"},
    // the index decides while it names an entry
    Example{Axis{}.screw().withMicro(0, "whatever"), "160.000", "200.000", "1.250"},
    // the longest lines come out whole
    Example{Axis{}.screw().withPitch("-1.797693134862315e308"), "0.000", "1600.000", "-1.797693135E308"},
    Example{Axis{}.withSteps("65535").withMicro(-1, "256x").screw().withPitch("-7e-300"), "-2.396708571E306",
            "16776960.000", "0.000"}));
// clang-format on

struct Failing {
    Axis axis;
    std::string message;
    bool cleared;
};

std::ostream& operator<<(std::ostream& os, const Failing& f) { return os << f.axis; }

class Fails : public testing::TestWithParam<Failing> {};

TEST_P(Fails, WithMessageAndBoxState) {
    const auto& p = GetParam();
    const auto result = calculate(p.axis.data());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, p.message);
    EXPECT_EQ(result.error().boxesCleared, p.cleared);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FailureTable, Fails, testing::Values(
    // motor steps: conversion, then range (boxes untouched)
    Failing{Axis{}.withSteps("200 "), "'200 ' ist kein gültiger Integerwert", false},
    Failing{Axis{}.withSteps(""), "'' ist kein gültiger Integerwert", false},
    Failing{Axis{}.withSteps("65736"), "'65736' liegt nicht im gültigen Bereich von 0 bis 65535", false},
    Failing{Axis{}.withSteps("-1"), "'-1' liegt nicht im gültigen Bereich von 0 bis 65535", false},
    Failing{Axis{}.withSteps(" $FFFFFFFF"), "' $FFFFFFFF' liegt nicht im gültigen Bereich von 0 bis 65535", false},
    // microstepping with no entry chosen
    Failing{Axis{}.withMicro(-1, "257x"), "'257x' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "0x"), "'0x' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "x"), "'x' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, ""), "'' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "8xx"), "'8xx' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "6 4x"), "'6 4x' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "+8"), "'+8' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(7, "abc"), "'abc' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "99999999999999999999x"), "'99999999999999999999x' ist kein gültiger Microstepping-Faktor", false},
    // 2^32 + 8: read digit by digit it must stop past 256, not wrap round to 8
    Failing{Axis{}.withMicro(-1, "4294967304"), "'4294967304' ist kein gültiger Microstepping-Faktor", false},
    // only 'x' and 'X' end a factor, not their neighbours
    Failing{Axis{}.withMicro(-1, "8y"), "'8y' ist kein gültiger Microstepping-Faktor", false},
    Failing{Axis{}.withMicro(-1, "8W"), "'8W' ist kein gültiger Microstepping-Faktor", false},
    // pitch, read with either drive (boxes untouched)
    Failing{Axis{}.withPitch(""), "'' ist kein gültiger Gleitkommawert", false},
    Failing{Axis{}.withPitch("1,25"), "'1,25' ist kein gültiger Gleitkommawert", false},
    Failing{Axis{}.screw().withPitch("1e400"), "Gleitkommaüberlauf", false},
    // lead-screw arithmetic (boxes emptied)
    Failing{Axis{}.screw().withPitch("0"), "Gleitkommadivision durch Null", true},
    Failing{Axis{}.screw().withPitch("."), "Gleitkommadivision durch Null", true},
    Failing{Axis{}.screw().withPitch("1e-400"), "Gleitkommadivision durch Null", true},
    Failing{Axis{}.screw().withPitch("0").withSteps("0"), "Ungültige Gleitkommaoperation", true},
    Failing{Axis{}.screw().withPitch("1e-320"), "Gleitkommaüberlauf", true},
    // belt: profile, teeth conversion, teeth range, arithmetic (boxes emptied)
    Failing{Axis{}.withBelt(-1, "GT3"), "'GT3' ist kein gültiges Riemenprofil", true},
    Failing{Axis{}.withBelt(2, "HTD-3M"), "'HTD-3M' ist kein gültiges Riemenprofil", true},
    Failing{Axis{}.withBelt(3, "GT2"), "'GT2' ist kein gültiges Riemenprofil", true},
    Failing{Axis{}.withTeeth("16 "), "'16 ' ist kein gültiger Integerwert", true},
    Failing{Axis{}.withTeeth("272"), "'272' liegt nicht im gültigen Bereich von 0 bis 255", true},
    Failing{Axis{}.withTeeth("-16"), "'-16' liegt nicht im gültigen Bereich von 0 bis 255", true},
    Failing{Axis{}.withTeeth("0"), "Gleitkommadivision durch Null", true},
    Failing{Axis{}.withTeeth("0").withSteps("0"), "Ungültige Gleitkommaoperation", true},
    // a lead screw never looks at the belt fields
    Failing{Axis{}.screw().withBelt(-1, "?").withTeeth("?").withPitch("0"), "Gleitkommadivision durch Null", true}));
// clang-format on

TEST(Calculate, FirstFailingFieldDecides) {
    // Every field bad at once; fixing one field at a time moves the message
    // on to the next field in the order steps, microstepping, pitch, belt
    // profile, teeth.
    Axis axis = Axis{}.withSteps("a").withMicro(-1, "b").withPitch("c").withBelt(-1, "d").withTeeth("e");
    const auto message = [&] { return calculate(axis.data()).error().message; };
    EXPECT_EQ(message(), "'a' ist kein gültiger Integerwert");
    axis.withSteps("99999");
    EXPECT_EQ(message(), "'99999' liegt nicht im gültigen Bereich von 0 bis 65535");
    axis.withSteps("200");
    EXPECT_EQ(message(), "'b' ist kein gültiger Microstepping-Faktor");
    axis.withMicro(3, "8x");
    EXPECT_EQ(message(), "'c' ist kein gültiger Gleitkommawert");
    axis.withPitch("1e999");
    EXPECT_EQ(message(), "Gleitkommaüberlauf");
    axis.withPitch("1.25");
    EXPECT_EQ(message(), "'d' ist kein gültiges Riemenprofil");
    axis.withBelt(0, "HTD-3M");
    EXPECT_EQ(message(), "'e' ist kein gültiger Integerwert");
    axis.withTeeth("300");
    EXPECT_EQ(message(), "'300' liegt nicht im gültigen Bereich von 0 bis 255");
    axis.withTeeth("16");
    EXPECT_TRUE(calculate(axis.data()).ok());
}

// The error box's full stop, for the window and the driver alike.
struct BoxText {
    std::string message;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const BoxText& b) { return os << b.message; }

class ErrorBoxText : public testing::TestWithParam<BoxText> {};

TEST_P(ErrorBoxText, FullStopAfterACharacterAboveIt) {
    EXPECT_EQ(talvero::errorBoxText(GetParam().message), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxText, testing::Values(
    BoxText{"Gleitkommaüberlauf", "Gleitkommaüberlauf."},
    BoxText{"bis 255", "bis 255."},
    BoxText{"ends in '", "ends in '"},  // ' is below '.'
    BoxText{"done.", "done."},
    BoxText{"ends in /", "ends in /."},  // '/' is the first above it
    BoxText{"'x' ist ä", "'x' ist ä."},  // beyond ASCII: so is its last byte in UTF-8
    BoxText{std::string("ends in NUL\0", 12), std::string("ends in NUL\0", 12)},
    BoxText{"", ""}));
// clang-format on

}  // namespace
