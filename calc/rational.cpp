/*
 * Exact arithmetic for the command line's exact answers: Natural is an unsigned big integer held
 * as 32-bit limbs, least significant first, with no zero limb at the top, so zero is the empty
 * vector. Rational builds on it with a numerator, a denominator and a sign, and its operations
 * cross-multiply without reducing to lowest terms. exactValue turns a scanned decimal text into a
 * Rational. decimalExponent and roundedAtPlaces round it the way the fixed format does, and shown
 * returns that rounded value both exactly and as a double. formatExact writes the double with
 * formatFixed, or fails with the overflow message.
 */
#include "rational.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <utility>

#include "failures.h"
#include "numtext.h"

namespace talvero {

namespace {

// With 32-bit limbs, a limb product plus two more limbs still fits a uint64: (2^32 − 1)^2 +
// 2·(2^32 − 1) = 2^64 − 1. The multiplication and division loops rely on this.
constexpr int kLimbBits = 32;
constexpr std::uint64_t kLimbBase = std::uint64_t{1} << kLimbBits;

// Split a 64-bit intermediate into the limb that is kept and the carry passed to the next limb.
constexpr std::uint32_t low(std::uint64_t value) { return static_cast<std::uint32_t>(value); }
constexpr std::uint32_t high(std::uint64_t value) { return static_cast<std::uint32_t>(value >> kLimbBits); }

}  // namespace

// Zero gets no limbs and a value below 2^32 gets one; 2^32 + 5, for example, becomes limbs {5, 1}.
Natural::Natural(std::uint64_t value) {
    if (value == 0) return;
    limbs_.push_back(low(value));
    if (high(value) != 0) limbs_.push_back(high(value));
}

// Trimming keeps the empty vector as the only form of zero, and makes bitWidth and operator<=>
// correct when they judge by the top limb and the limb count.
void Natural::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// On a trimmed value, three or more limbs means at least 2^64, so the result is empty. Otherwise
// the value is rebuilt from the top limb down.
std::optional<std::uint64_t> Natural::toUint64() const {
    if (limbs_.size() > 2) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) value = (value << kLimbBits) | limbs_[i];
    return value;
}

std::size_t Natural::bitWidth() const {
    if (limbs_.empty()) return 0;
    return (limbs_.size() - 1) * kLimbBits + static_cast<std::size_t>(std::bit_width(limbs_.back()));
}

// Computes this × factor + addend in place in one pass upward. On zero the loop does nothing and
// the addend alone becomes the value, which is how exactValue starts its digit count.
void Natural::multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        const std::uint64_t t = std::uint64_t{limb} * factor + carry;
        limb = low(t);
        carry = high(t);
    }
    if (carry != 0) limbs_.push_back(low(carry));
    trim();  // a factor of 0
}

// Multiplies by 10^9 per step and then by the power left below it; exponent 20 gives two steps and
// then a factor of 100, and exponent 18 a final factor of 1.
Natural Natural::powerOfTen(std::size_t exponent) {
    Natural power(1);
    constexpr std::size_t kStep = 9;  // 10^9 fits a limb
    for (; exponent >= kStep; exponent -= kStep) power.multiplyAdd(1'000'000'000u, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 10;
    power.multiplyAdd(rest, 0);
    return power;
}

// The sum has at most one more limb than the longer operand, and its top limb is nonzero whenever
// the longer operand's is, so no trim is needed.
Natural operator+(const Natural& a, const Natural& b) {
    const auto& longer = a.limbs_.size() >= b.limbs_.size() ? a.limbs_ : b.limbs_;
    const auto& shorter = a.limbs_.size() >= b.limbs_.size() ? b.limbs_ : a.limbs_;
    Natural sum;
    sum.limbs_.reserve(longer.size() + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const std::uint64_t t = std::uint64_t{longer[i]} + (i < shorter.size() ? shorter[i] : 0u) + carry;
        sum.limbs_.push_back(low(t));
        carry = high(t);
    }
    if (carry != 0) sum.limbs_.push_back(low(carry));
    return sum;
}

// The caller must ensure a ≥ b, as operator+ does. Each limb adds 2^32 before subtracting, so the
// uint64 never wraps: 3 − 5 gives t = 2^32 − 2, which is below 2^32, so it borrows.
Natural operator-(const Natural& a, const Natural& b) {
    Natural difference;
    difference.limbs_.reserve(a.limbs_.size());
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        const std::uint64_t subtrahend = (i < b.limbs_.size() ? b.limbs_[i] : 0u) + borrow;
        const std::uint64_t t = kLimbBase + a.limbs_[i] - subtrahend;
        difference.limbs_.push_back(low(t));
        borrow = t < kLimbBase ? 1 : 0;
    }
    difference.trim();
    return difference;
}

// Each row i ends with a carry that is assigned, not added, at index i + |b|, because earlier rows
// reached only index i − 1 + |b|.
Natural operator*(const Natural& a, const Natural& b) {
    if (a.isZero() || b.isZero()) return {};
    Natural product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            const std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = low(t);
            carry = high(t);
        }
        product.limbs_[i + b.limbs_.size()] = low(carry);
    }
    product.trim();
    return product;
}

// A trimmed value with more limbs is larger; values of equal length compare from the top limb
// down.
std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

// If a < b, the quotient is zero and a is the remainder. A one-limb divisor uses short division
// from the top: rest < v[0] keeps (rest << 32) | limb within 64 bits.
NaturalDivision NaturalDivision::of(const Natural& a, const Natural& b) {
    if (a < b) return {Natural{}, a};
    const auto& v = b.limbs_;
    const std::size_t n = v.size();
    Natural quotient;
    quotient.limbs_.assign(a.limbs_.size() - n + 1, 0);
    if (n == 1) {
        std::uint64_t rest = 0;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            const std::uint64_t t = (rest << kLimbBits) | a.limbs_[i];
            quotient.limbs_[i] = low(t / v[0]);
            rest = t % v[0];
        }
        quotient.trim();
        return {std::move(quotient), Natural(rest)};
    }

    // Normalised: the divisor's top limb has its highest bit set, so that
    // each estimated quotient limb is at most two too large.
    const int shift = std::countl_zero(v.back());
    // Shifts left by shift bits, which may be 0. The dividend gets one extra limb to hold the bits
    // shifted out of its top limb.
    const auto shifted = [shift](const std::vector<std::uint32_t>& limbs, std::size_t size) {
        std::vector<std::uint32_t> out(size, 0);
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const std::uint64_t t = std::uint64_t{limbs[i]} << shift;
            out[i] |= low(t);
            if (i + 1 < size) out[i + 1] |= high(t);
        }
        return out;
    };
    const std::vector<std::uint32_t> vn = shifted(v, n);
    std::vector<std::uint32_t> un = shifted(a.limbs_, a.limbs_.size() + 1);

    // Each quotient limb, from the top, is estimated from the running remainder's top two limbs
    // divided by the divisor's top limb.
    for (std::size_t j = a.limbs_.size() - n + 1; j-- > 0;) {
        const std::uint64_t top = (std::uint64_t{un[j + n]} << kLimbBits) | un[j + n - 1];
        std::uint64_t qhat = top / vn[n - 1];
        std::uint64_t rhat = top % vn[n - 1];
        // The divisor's second limb tests the estimate and lowers it when too large. The loop
        // stops once rhat reaches 2^32, because then the test cannot hold and rhat << 32 would
        // overflow. Afterwards qhat is at most one too large.
        while (qhat >= kLimbBase || qhat * vn[n - 2] > ((rhat << kLimbBits) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= kLimbBase) break;
        }
        // un[j .. j+n] -= qhat × vn, the borrow carried as a whole limb.
        std::uint64_t carry = 0;
        std::uint64_t borrow = 0;
        // Multiplies and subtracts in one pass: carry is the high half of qhat × vn[i] moved up,
        // and borrow is the single bit taken by the previous limb.
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t p = qhat * vn[i] + carry;
            carry = high(p);
            const std::uint64_t t = kLimbBase + un[i + j] - low(p) - borrow;
            un[i + j] = low(t);
            borrow = t < kLimbBase ? 1 : 0;
        }
        // If t ends below 2^32, the whole subtraction went negative.
        const std::uint64_t t = kLimbBase + un[j + n] - carry - borrow;
        un[j + n] = low(t);
        if (t < kLimbBase) {  // qhat was one too large: add the divisor back
            --qhat;
            std::uint64_t sumCarry = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t s = std::uint64_t{un[i + j]} + vn[i] + sumCarry;
                un[i + j] = low(s);
                sumCarry = high(s);
            }
            // The carry out of the add-back cancels the borrow taken at the top limb, and low()
            // drops it.
            un[j + n] = low(un[j + n] + sumCarry);
        }
        quotient.limbs_[j] = low(qhat);
    }
    quotient.trim();

    // What is left in the low n limbs of un is the remainder, shifted back right. Each limb is
    // read as a pair with the one above it, so bits that cross a limb boundary come down with it.
    Natural remainder;
    remainder.limbs_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t pair = (std::uint64_t{un[i + 1]} << kLimbBits) | un[i];
        remainder.limbs_[i] = low(pair >> shift);
    }
    remainder.trim();
    return {std::move(quotient), std::move(remainder)};
}

// The magnitude is taken in unsigned arithmetic, so INT64_MIN does not overflow: 0 − 2^63 modulo
// 2^64 is 2^63.
Rational::Rational(std::int64_t value)
    : numerator_(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value)),
      negative_(value < 0) {}

// A zero is always positive, so operator<=>, which compares signs first, finds no negative zero
// below zero.
Rational::Rational(Natural numerator, Natural denominator, bool negative)
    : numerator_(std::move(numerator)), denominator_(std::move(denominator)), negative_(negative) {
    if (numerator_.isZero()) negative_ = false;
}

Rational Rational::fraction(std::int64_t numerator, std::int64_t denominator) {
    return Rational(numerator) / Rational(denominator);
}

// Because fractions are not reduced, the value is whole exactly when the denominator divides the
// numerator.
bool Rational::isWhole() const { return NaturalDivision::of(numerator_, denominator_).remainder.isZero(); }

Rational operator-(const Rational& a) { return Rational(a.numerator_, a.denominator_, !a.negative_); }

// With unlike signs, the larger cross product sets the sign, and Natural subtraction is only
// called with x ≥ y. For 1/2 + (−1/3): x = 3, y = 2, giving 1/6, positive.
Rational operator+(const Rational& a, const Rational& b) {
    Natural x = a.numerator_ * b.denominator_;
    Natural y = b.numerator_ * a.denominator_;
    Natural denominator = a.denominator_ * b.denominator_;
    if (a.negative_ == b.negative_) return Rational(x + y, std::move(denominator), a.negative_);
    if (x >= y) return Rational(x - y, std::move(denominator), a.negative_);
    return Rational(y - x, std::move(denominator), b.negative_);
}

Rational operator-(const Rational& a, const Rational& b) { return a + -b; }

Rational operator*(const Rational& a, const Rational& b) {
    return Rational(a.numerator_ * b.numerator_, a.denominator_ * b.denominator_, a.negative_ != b.negative_);
}

Rational operator/(const Rational& a, const Rational& b) {
    return Rational(a.numerator_ * b.denominator_, a.denominator_ * b.numerator_, a.negative_ != b.negative_);
}

// Cross products compare the magnitudes correctly because denominators carry no sign.
std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    // Two negative numbers: the one of the larger magnitude is the smaller.
    if (a.negative_) return b.numerator_ * a.denominator_ <=> a.numerator_ * b.denominator_;
    return a.numerator_ * b.denominator_ <=> b.numerator_ * a.denominator_;
}

// The value is every digit read as one integer, times 10^(exponent − number of fraction digits).
// The digits are gathered in chunks of nine, because 10^9 fits a limb. For "12.5e1": digits 125,
// exponent 1 − 1 = 0, so 125/1.
Rational exactValue(const DecimalForm& form) {
    // The digits as one whole number, nine at a time.
    Natural digits;
    std::uint32_t chunk = 0;
    std::uint32_t chunkScale = 1;
    for (const std::string_view run : {form.integerDigits, form.fractionDigits}) {
        for (const char c : run) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
            chunkScale *= 10;
            if (chunkScale == 1'000'000'000u) {
                digits.multiplyAdd(chunkScale, chunk);
                chunk = 0;
                chunkScale = 1;
            }
        }
    }
    // Adds the last partial chunk with its own scale; when it is empty, the scale is 1 and the
    // digits stay as they are.
    digits.multiplyAdd(chunkScale, chunk);

    const std::int64_t exponent = form.exponent - static_cast<std::int64_t>(form.fractionDigits.size());
    if (exponent >= 0) {
        return Rational(digits * Natural::powerOfTen(static_cast<std::size_t>(exponent)), Natural(1), form.negative);
    }
    return Rational(std::move(digits), Natural::powerOfTen(static_cast<std::size_t>(-exponent)), form.negative);
}

Result<Rational> parseExactReal(std::string_view text) {
    const auto form = scanReal(text);
    if (!form) return form.error();
    return exactValue(form.value());
}

namespace {

// The fixed format's rules as numbers (numtext.h).
constexpr int kDecimals = 3;
constexpr int kMaxSignificantDigits = 10;

// Whether |x| >= 10^power.
bool atLeastPowerOfTen(const Rational& x, std::int64_t power) {
    // Cross-multiplies instead of dividing; the sign is not looked at.
    if (power >= 0) return x.numerator() >= x.denominator() * Natural::powerOfTen(static_cast<std::size_t>(power));
    return x.numerator() * Natural::powerOfTen(static_cast<std::size_t>(-power)) >= x.denominator();
}

}  // namespace

// First from the bit widths (within one of the answer, as log10 2 < 1),
// then checked exactly.
std::int64_t decimalExponent(const Rational& x) {
    // Example: for x = 1000, bits = 10 − 1 = 9 and 9·1233/4096 = 2, and the second loop raises the
    // power to 3. Division truncates toward zero, so for negative bits the estimate can be one too
    // high, and the first loop lowers it.
    const auto bits =
        static_cast<std::int64_t>(x.numerator().bitWidth()) - static_cast<std::int64_t>(x.denominator().bitWidth());
    // 2^(bits-1) < |x| < 2^(bits+1); 1233/4096 is just above log10 2.
    std::int64_t power = bits * 1233 / 4096;
    while (!atLeastPowerOfTen(x, power)) --power;
    while (atLeastPowerOfTen(x, power + 1)) ++power;
    return power;
}

// Returns |x| × 10^places, rounded half away from zero by comparing twice the remainder with the
// divisor: 2.0005 at three places gives 2000.5, which rounds to 2001.
Natural roundedAtPlaces(const Rational& x, std::int64_t places) {
    Natural numerator = x.numerator();
    Natural denominator = x.denominator();
    if (places >= 0) {
        numerator = numerator * Natural::powerOfTen(static_cast<std::size_t>(places));
    } else {
        denominator = denominator * Natural::powerOfTen(static_cast<std::size_t>(-places));
    }
    auto division = NaturalDivision::of(numerator, denominator);
    if (division.remainder + division.remainder >= denominator) division.quotient = division.quotient + Natural(1);
    return std::move(division.quotient);
}

std::optional<Shown> shown(const Rational& x) {
    if (x.isZero()) return Shown{};
    // Uses three decimals unless that would give more than ten significant digits: with
    // decimalExponent 8 there is one place, and from 10^10 on places is negative.
    const std::int64_t places = std::min<std::int64_t>(kDecimals, kMaxSignificantDigits - 1 - decimalExponent(x));
    Natural rounded = roundedAtPlaces(x, places);
    if (rounded.isZero()) return Shown{};  // below half a thousandth

    // At most ten digits, or 10^10 after a carry: it fits 64 bits.
    const std::string text = std::to_string(rounded.toUint64().value()) + 'e' + std::to_string(-places);
    const char* const end = text.data() + text.size();
    double value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || ptr != end) return std::nullopt;  // beyond the largest double

    // Keeps the rounded value as an exact rational as well as the double.
    Rational exact = places >= 0
                         ? Rational(std::move(rounded), Natural::powerOfTen(static_cast<std::size_t>(places)))
                         : Rational(rounded * Natural::powerOfTen(static_cast<std::size_t>(-places)), Natural(1));
    if (x.isNegative()) {
        exact = -exact;
        value = -value;
    }
    return Shown{std::move(exact), value};
}

// The double of the rounded value goes through the same formatFixed as calculated results.
Result<std::string> formatExact(const Rational& x) {
    const auto value = shown(x);
    if (!value) return failures::overflow();
    return formatFixed(value->asDouble);
}

}  // namespace talvero
