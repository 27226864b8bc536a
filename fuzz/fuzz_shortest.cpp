// What a firmware holds of a number: for any real text, the binary number
// chosen is the nearest one (compared exactly with both neighbours), the
// decimal written reads back to it by the C library's correctly rounded
// conversion (a float or a double), and GRBL's decimal is what GRBL's
// read_float turns into the number held, with no digit it would drop, and
// near the value.
// GRBL's reading itself takes any bytes.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_common.h"
#include "rational.h"
#include "shortest.h"

namespace {

using talvero::Rational;

// The float or double the text reads as, correctly rounded.
template <typename T>
bool readBack(const std::string& text, T& value) {
    const char* const end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return error == std::errc{} && ptr == end;
}

// Whether value is a nearest binary number of its type to x (a tie
// between two may go either way here; the even one is the unit test's).
template <typename T>
bool nearest(T value, const Rational& x) {
    const Rational distance = (talvero::exactValue(value) - x).magnitude();
    for (const T neighbour : {std::nextafter(value, std::numeric_limits<T>::infinity()),
                              std::nextafter(value, -std::numeric_limits<T>::infinity())}) {
        if (!std::isfinite(neighbour)) continue;
        if ((talvero::exactValue(neighbour) - x).magnitude() < distance) return false;
    }
    return true;
}

template <typename T>
void checkCorrectlyRounded(const Rational& x, talvero::NumberReading reading) {
    const auto held = talvero::shortestHeld(x, reading);
    if (!held) {
        if (held.error().message == "Gleitkommaunterlauf") {
            // Nearer 0 than to the smallest number of the type.
            const Rational smallest = talvero::exactValue(std::numeric_limits<T>::denorm_min());
            FUZZ_CHECK(x.magnitude() + x.magnitude() <= smallest, "underflow above half the smallest number");
            return;
        }
        FUZZ_CHECK(held.error().message == "Gleitkommaüberlauf", "unexpected failure");
        FUZZ_CHECK(x.magnitude() > talvero::exactValue(std::numeric_limits<T>::max()), "overflow below the maximum");
        return;
    }
    const std::string& text = held.value().text;
    FUZZ_CHECK(text.find_first_of("eE") == std::string::npos, "an exponent: %s", text.c_str());
    T value{};
    FUZZ_CHECK(readBack(text, value), "does not read back: %s", text.c_str());
    FUZZ_CHECK(talvero::exactValue(value) == held.value().held, "held is not what it reads as: %s", text.c_str());
    FUZZ_CHECK(x.isZero() || nearest(value, x), "not the nearest: %s", text.c_str());
}

void checkGrbl(const Rational& x) {
    const auto held = talvero::shortestHeld(x, talvero::NumberReading::Grbl);
    if (!held) {
        const Rational magnitude = x.magnitude();
        if (held.error().message == "Gleitkommaunterlauf") {
            // Eight digits write nothing below 10^-8 but 0.
            FUZZ_CHECK(magnitude < Rational::fraction(1, 100'000'000), "underflow of a writable number");
            return;
        }
        FUZZ_CHECK(magnitude > talvero::exactValue(std::numeric_limits<float>::max()), "overflow below the maximum");
        return;
    }
    const std::string& text = held.value().text;
    std::size_t digits = 0;
    for (const char c : text) {
        if (!isDigit(c)) continue;
        FUZZ_CHECK(++digits <= 8 || c == '0', "a digit GRBL drops: %s", text.c_str());
    }
    const float avr = talvero::grblReadFloat(text);
    FUZZ_CHECK(talvero::exactValue(avr) == held.value().held, "held is not GRBL's reading: %s", text.c_str());
    // From 1 to 10^8 eight digits hold the value to 5e-8 and the scaling
    // costs a few units of the float's last place: within 2^-20 of it.
    const Rational magnitude = x.magnitude();
    if (magnitude >= Rational(1) && magnitude <= Rational(100'000'000)) {
        const Rational error = (held.value().held - x).magnitude() / magnitude;
        FUZZ_CHECK(error <= Rational::fraction(1, 1 << 20), "far from the value: %s", text.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)talvero::grblReadFloat(bytes);
    (void)talvero::grblReadFloat(bytes, true);
    if (size > 48) return 0;  // a number's text; longer ones only cost time
    const auto x = talvero::parseExactReal(bytes);
    if (!x) return 0;
    checkCorrectlyRounded<float>(x.value(), talvero::NumberReading::Float);
    checkCorrectlyRounded<double>(x.value(), talvero::NumberReading::Double);
    checkGrbl(x.value());
    return 0;
}
