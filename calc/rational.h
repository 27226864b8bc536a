#pragma once
// Exact numbers for the command line's quantities: whole numbers of any
// size and fractions of them. A lead typed as 1.25, a ratio of 20:60, an
// inch of 25.4 mm and a measured 98.5 mm are all fractions of what was
// typed, so a quantity made of them is one exact fraction too, rounded
// once, to the digits shown. No double takes part before that rounding.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decimal.h"
#include "result.h"

namespace talvero {

// A whole number >= 0 of any size.
class Natural {
public:
    Natural() = default;
    explicit Natural(std::uint64_t value);

    [[nodiscard]] bool isZero() const { return limbs_.empty(); }
    // The value if it fits 64 bits.
    [[nodiscard]] std::optional<std::uint64_t> toUint64() const;
    // The number of bits up to the highest one set; 0 for zero.
    [[nodiscard]] std::size_t bitWidth() const;

    // this × factor + addend, in place: reading digits.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
    [[nodiscard]] static Natural powerOfTen(std::size_t exponent);

    friend Natural operator+(const Natural& a, const Natural& b);
    // Precondition: a >= b.
    friend Natural operator-(const Natural& a, const Natural& b);
    friend Natural operator*(const Natural& a, const Natural& b);
    friend std::strong_ordering operator<=>(const Natural& a, const Natural& b);
    friend bool operator==(const Natural& a, const Natural& b) = default;

private:
    void trim();
    std::vector<std::uint32_t> limbs_;  // least significant first, no zero at the top
    friend struct NaturalDivision;
};

// a ÷ b with remainder, by long division in base 2^32 (Knuth's
// algorithm D). Precondition: b is not zero.
struct NaturalDivision {
    Natural quotient;
    Natural remainder;
    [[nodiscard]] static NaturalDivision of(const Natural& a, const Natural& b);
};

// A fraction with a sign. The denominator is never zero; the fraction is
// not kept in lowest terms (the comparisons do not need it), and zero has
// no sign.
class Rational {
public:
    Rational() = default;
    explicit Rational(std::int64_t value);
    // Precondition: denominator is not zero.
    Rational(Natural numerator, Natural denominator, bool negative = false);
    // numerator / denominator, both whole. Precondition: denominator != 0.
    [[nodiscard]] static Rational fraction(std::int64_t numerator, std::int64_t denominator);

    [[nodiscard]] const Natural& numerator() const { return numerator_; }
    [[nodiscard]] const Natural& denominator() const { return denominator_; }
    [[nodiscard]] bool isNegative() const { return negative_; }
    [[nodiscard]] bool isZero() const { return numerator_.isZero(); }
    [[nodiscard]] bool isWhole() const;
    [[nodiscard]] Rational magnitude() const { return Rational(numerator_, denominator_); }

    friend Rational operator-(const Rational& a);
    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator-(const Rational& a, const Rational& b);
    friend Rational operator*(const Rational& a, const Rational& b);
    // Precondition: b is not zero.
    friend Rational operator/(const Rational& a, const Rational& b);
    friend std::strong_ordering operator<=>(const Rational& a, const Rational& b);
    friend bool operator==(const Rational& a, const Rational& b) { return std::is_eq(a <=> b); }

private:
    Natural numerator_;
    Natural denominator_{1};
    bool negative_ = false;
};

// |x| × 10^places rounded half away from zero: |x| to `places` decimals
// (to 10^-places of a unit for a negative number of places).
[[nodiscard]] Natural roundedAtPlaces(const Rational& x, std::int64_t places);

// floor(log10 |x|). Precondition: x is not zero.
[[nodiscard]] std::int64_t decimalExponent(const Rational& x);

// The exact value of a scanned real text (decimal.h): every digit counts,
// the value is not rounded to a 64-bit significand or to a double, so it
// has no range to fail on.
[[nodiscard]] Rational exactValue(const DecimalForm& form);

// The exact value of a real text: the grammar of decimal.h scanReal, then
// exactValue.
[[nodiscard]] Result<Rational> parseExactReal(std::string_view text);

// What the fixed format (numtext.h formatFixed) shows of an exact value:
// rounded once, half away from zero, to three decimals but no more than
// ten significant digits, decided on the exact value (so 1.0005 shows as
// 1.001, where the double nearest it shows as 1.000). The value is the
// rounded number exactly; asDouble is the double nearest it, which
// formatFixed writes as that number's text (its ten digits lie far from
// any rounding boundary of the double). Empty when the rounded number lies
// beyond the largest double.
struct Shown {
    Rational value;
    double asDouble = 0;
};
[[nodiscard]] std::optional<Shown> shown(const Rational& x);

// The fixed format's text of the shown value, or "Gleitkommaüberlauf"
// when it lies beyond a double, the failure the window's arithmetic has
// there.
[[nodiscard]] Result<std::string> formatExact(const Rational& x);

}  // namespace talvero
