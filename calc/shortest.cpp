#include "shortest.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>

#include "chars.h"
#include "failures.h"

namespace talvero {

namespace {

// The digits GRBL's read_float takes (its MAX_INT_DIGITS).
constexpr std::size_t kGrblDigits = 8;

Natural powerOfTwo(std::size_t exponent) {
    Natural power(1);
    constexpr std::size_t kStep = 31;  // 2^31 fits a factor
    for (; exponent >= kStep; exponent -= kStep) power.multiplyAdd(std::uint32_t{1} << kStep, 0);
    power.multiplyAdd(std::uint32_t{1} << exponent, 0);
    return power;
}

// An IEEE binary format: significands below 2^precision, the lowest bit
// of a subnormal 2^minExponent, every finite value below 2^limitExponent.
struct BinaryFormat {
    int precision;
    std::int64_t minExponent;
    std::int64_t limitExponent;
};
constexpr BinaryFormat kFloat{24, -149, 128};
constexpr BinaryFormat kDouble{53, -1074, 1024};

// floor(|x| / 2^exponent) and whether the rest is below, at or above half.
struct Scaled {
    std::uint64_t whole;  // only read where it fits
    Natural wholeExact;
    std::strong_ordering restToHalf = std::strong_ordering::equal;
};

Scaled scaled(const Rational& x, std::int64_t exponent) {
    Natural numerator = x.numerator();
    Natural denominator = x.denominator();
    if (exponent >= 0) {
        denominator = denominator * powerOfTwo(static_cast<std::size_t>(exponent));
    } else {
        numerator = numerator * powerOfTwo(static_cast<std::size_t>(-exponent));
    }
    auto division = NaturalDivision::of(numerator, denominator);
    const auto twice = division.remainder + division.remainder;
    return {division.quotient.toUint64().value_or(UINT64_MAX), std::move(division.quotient), twice <=> denominator};
}

// |x| rounded half to even to the format, as a double; empty beyond the
// format's largest number. Precondition: x is not zero.
std::optional<double> nearestBinary(const Rational& x, const BinaryFormat& format) {
    const auto bits =
        static_cast<std::int64_t>(x.numerator().bitWidth()) - static_cast<std::int64_t>(x.denominator().bitWidth());
    const Natural low = powerOfTwo(static_cast<std::size_t>(format.precision - 1));
    const Natural high = powerOfTwo(static_cast<std::size_t>(format.precision));
    // 2^(bits-1) < |x| < 2^(bits+1): within one step of the exponent sought.
    std::int64_t exponent = bits - format.precision;
    Scaled q = scaled(x, exponent);
    while (q.wholeExact >= high) q = scaled(x, ++exponent);
    while (q.wholeExact < low) q = scaled(x, --exponent);
    if (exponent < format.minExponent) {
        exponent = format.minExponent;
        q = scaled(x, exponent);
    }
    std::uint64_t significand = q.whole;
    if (std::is_gt(q.restToHalf) || (std::is_eq(q.restToHalf) && significand % 2 == 1)) ++significand;
    if (significand == 0) return 0.0;
    if (static_cast<std::int64_t>(std::bit_width(significand)) + exponent > format.limitExponent) return std::nullopt;
    return std::ldexp(static_cast<double>(significand), static_cast<int>(exponent));
}

// The shortest round-trip text of a float or a double in plain notation.
template <typename T>
std::string plainShortest(T value) {
    std::array<char, 1200> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc{}) return {};
    return {buffer.data(), end};
}

// The text of digits × 10^-places, written as GRBL reads it: trailing
// zeros of the fraction left out; below 1 with "0." where GRBL still reads
// every digit, else with "." alone. Empty where GRBL would drop a digit
// that is not zero.
std::string grblText(std::uint64_t digits, std::int64_t places) {
    std::string text = std::to_string(digits);
    if (places <= 0) {
        text.append(static_cast<std::size_t>(-places), '0');
    } else if (text.size() > static_cast<std::size_t>(places)) {
        text.insert(text.size() - static_cast<std::size_t>(places), ".");
    } else {
        text.insert(0, static_cast<std::size_t>(places) - text.size(), '0');
        text.insert(0, static_cast<std::size_t>(places) + 1 <= kGrblDigits ? "0." : ".");
    }
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    std::size_t read = 0;
    for (const char c : text) {
        if (!isDigit(c)) continue;
        if (++read > kGrblDigits && c != '0') return {};
    }
    return text;
}

// |x| rounded half up to `significant` digits: the digits and the places
// after the point (negative: zeros before it).
std::pair<std::uint64_t, std::int64_t> roundedTo(const Rational& x, int significant) {
    const std::int64_t places = significant - 1 - decimalExponent(x);
    const std::uint64_t digits = roundedAtPlaces(x, places).toUint64().value();
    return {digits, places};
}

Rational decimal(std::uint64_t digits, std::int64_t places) {
    const Rational whole(static_cast<std::int64_t>(digits));
    if (places >= 0) return whole / Rational(Natural::powerOfTen(static_cast<std::size_t>(places)), Natural(1));
    return whole * Rational(Natural::powerOfTen(static_cast<std::size_t>(-places)), Natural(1));
}

std::optional<HeldNumber> grblShortest(const Rational& magnitude, float target) {
    std::optional<HeldNumber> best;           // reads as the target
    std::optional<HeldNumber> nearest;        // else: the reading nearest the value
    std::optional<Rational> bestDistance;     // of the decimal from the value
    std::optional<Rational> nearestDistance;  // of the reading from the value
    for (int significant = 1; significant <= static_cast<int>(kGrblDigits) && !best; ++significant) {
        const auto [digits, places] = roundedTo(magnitude, significant);
        // GRBL's scaling may land a few units of the float's last place
        // off: every decimal within two of them either way (a unit is at
        // most 2^-23 of the value, so 2 units are below digits / 4000000).
        const std::uint64_t span = digits / 4'000'000 + 3;
        for (std::uint64_t candidate = digits > span ? digits - span : 1; candidate <= digits + span; ++candidate) {
            const std::string text = grblText(candidate, places);
            if (text.empty()) continue;
            const float avr = grblReadFloat(text);
            const Rational reading = exactValue(avr);
            if (avr == target && grblReadFloat(text, true) == target) {
                const Rational distance = (decimal(candidate, places) - magnitude).magnitude();
                if (!bestDistance || distance < *bestDistance) {
                    best = HeldNumber{text, reading};
                    bestDistance = distance;
                }
            }
            const Rational distance = (reading - magnitude).magnitude();
            if (!nearestDistance || distance < *nearestDistance) {
                nearest = HeldNumber{text, reading};
                nearestDistance = distance;
            }
        }
    }
    if (best) return best;
    if (nearest && !nearest->held.isZero()) return nearest;
    return std::nullopt;  // below what eight digits can write
}

}  // namespace

float grblReadFloat(std::string_view text, bool wideConstants) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::uint32_t whole = 0;
    int exponent = 0;
    std::size_t digits = 0;
    bool decimal = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++digits;
            if (digits <= kGrblDigits) {
                if (decimal) --exponent;
                whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
            } else if (!decimal) {
                ++exponent;  // a dropped digit before the point
            }
        } else if (c == '.' && !decimal) {
            decimal = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    const auto times = [wideConstants](float value, float narrow, double wide) {
        return wideConstants ? static_cast<float>(static_cast<double>(value) * wide) : value * narrow;
    };
    auto value = static_cast<float>(whole);
    if (value != 0) {
        for (; exponent <= -2; exponent += 2) value = times(value, 0.01F, 0.01);
        if (exponent < 0) {
            value = times(value, 0.1F, 0.1);
        } else {
            for (; exponent > 0; --exponent) value = times(value, 10.0F, 10.0);
        }
    }
    return negative ? -value : value;
}

Rational exactValue(double value) {
    if (value == 0 || !std::isfinite(value)) return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    constexpr int kBits = 53;
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
    exponent -= kBits;
    const Natural whole(significand);
    const bool negative = value < 0;
    if (exponent >= 0) return Rational(whole * powerOfTwo(static_cast<std::size_t>(exponent)), Natural(1), negative);
    return Rational(whole, powerOfTwo(static_cast<std::size_t>(-exponent)), negative);
}

Result<HeldNumber> shortestHeld(const Rational& x, NumberReading reading) {
    if (x.isZero()) return HeldNumber{"0", Rational()};
    const Rational magnitude = x.magnitude();
    const auto binary = nearestBinary(magnitude, reading == NumberReading::Double ? kDouble : kFloat);
    if (!binary) return failures::overflow();
    if (*binary == 0) return failures::underflow();
    HeldNumber held;
    switch (reading) {
        case NumberReading::Float: {
            const auto value = static_cast<float>(*binary);
            held = HeldNumber{plainShortest(value), exactValue(value)};
            break;
        }
        case NumberReading::Double: held = HeldNumber{plainShortest(*binary), exactValue(*binary)}; break;
        case NumberReading::Grbl: {
            auto grbl = grblShortest(magnitude, static_cast<float>(*binary));
            if (!grbl) return failures::underflow();
            held = std::move(*grbl);
            break;
        }
    }
    if (x.isNegative()) {
        held.text.insert(0, "-");
        held.held = -held.held;
    }
    return held;
}

}  // namespace talvero
