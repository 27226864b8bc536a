#include "numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "binary.h"
#include "chars.h"
#include "extended.h"
#include "failures.h"
#include "wide.h"

namespace talvero {

namespace {

// Value of a hexadecimal digit, or -1.
int hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Result<std::int32_t> parseIntegerInGeneral(std::string_view text) {
    const auto fail = [text] { return failures::notAnInteger(text); };

    std::size_t i = skipBlanks(text, 0);
    const bool negative = readSign(text, i);
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) return fail();

    // Hex takes any 32-bit pattern; decimal must fit int32 once signed.
    const std::uint64_t limit = hex ? 0xFFFF'FFFFu : (negative ? 0x8000'0000u : 0x7FFF'FFFFu);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? hexDigitValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) return fail();
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) return fail();  // stop early: keeps long texts linear
    }
    auto bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);  // modulo 2^32, well defined since C++20
}

Result<double> realValue(const DecimalForm& form) {
    if (form.mantissa == 0) return form.negative ? -0.0 : 0.0;
    const auto value = decimalValue(form.mantissa, form.mantissaExponent);
    if (!value) return failures::notAReal(form.text);
    if (overflowsDouble(*value)) return failures::overflow();
    const double stored = toDouble(*value);
    return form.negative ? -stored : stored;
}

Result<double> parseReal(std::string_view text) {
    const auto form = scanReal(text);
    if (!form) return form.error();
    return realValue(form.value());
}

namespace {

// The fixed format's rules as numbers.
constexpr int kExpansionDigits = 18;  // the rounding is decided on this many significant digits
constexpr int kDecimals = 3;
constexpr int kMaxSignificantDigits = 10;
constexpr int kExponentFormFrom = 10;  // 10^10 and above in the exponent form
constexpr int kMinExponentDigits = 3;
constexpr std::string_view kZero = "0.000";

template <std::size_t N>
constexpr std::array<std::uint64_t, N> powersOf(std::uint64_t base) {
    std::array<std::uint64_t, N> powers{};
    std::uint64_t p = 1;
    for (auto& entry : powers) {
        entry = p;
        p *= base;
    }
    return powers;
}
constexpr auto kPowersOfTen = powersOf<kExpansionDigits + 2>(10);  // up to 10^19
constexpr auto kPowersOfFive = powersOf<kExpansionDigits + 5>(5);  // up to 5^22

// The decimal expansion of a positive value to 18 significant digits,
// rounded to nearest with ties to even from the exact binary value:
// digits × 10^(exponent - 17), with 10^17 <= digits < 10^18.
struct Expansion {
    std::uint64_t digits = 0;
    int exponent = 0;  // the power of ten of the first digit
};

// Any finite positive value, through the standard library's exact
// conversion.
Expansion expandInGeneral(double magnitude) {
    char text[32];
    auto* const end =
        std::to_chars(std::begin(text), std::end(text), magnitude, std::chars_format::scientific, kExpansionDigits - 1)
            .ptr;
    Expansion expansion;
    const char* c = text;
    for (; c != end && *c != 'e'; ++c)
        if (isDigit(*c)) expansion.digits = expansion.digits * 10 + static_cast<std::uint64_t>(*c - '0');
    if (c != end && *++c == '+') ++c;  // from_chars reads a '-' but no '+'
    std::from_chars(c, end, expansion.exponent);
    return expansion;
}

// The same, exactly with 128-bit integers, for the magnitudes results
// usually have: value × 10^(17 - exponent) = m × 5^scale × 2^(e + scale).
constexpr double kQuickFrom = 1e-4;
constexpr double kQuickBelow = 0x1p57;

Expansion expand(double magnitude) {
    if (magnitude < kQuickFrom || magnitude >= kQuickBelow) return expandInGeneral(magnitude);
    const DoubleFields fields = decodeDouble(magnitude);  // normal here
    const std::uint64_t m = fields.significand;
    const int e = fields.exponent;
    const int log2 = kDoubleFractionBits + e;
    int exponent = (log2 * 78913) >> 18;  // floor(log2 × log10(2)), or one below the first digit's power
    for (;;) {
        const int scale = kExpansionDigits - 1 - exponent;  // 0 ..22 in this range
        const auto product = wide::multiply(m, kPowersOfFive[static_cast<std::size_t>(scale)]);
        const int shift = e + scale;
        const std::uint64_t digits = shift >= 0 ? product.low << shift : wide::shiftRightToNearestEven(product, -shift);
        if (digits >= kPowersOfTen[kExpansionDigits]) {
            ++exponent;
        } else if (digits < kPowersOfTen[kExpansionDigits - 1]) {
            --exponent;
        } else {
            return {digits, exponent};
        }
    }
}

// The digits that survive: rounded half away from zero after the third
// decimal, but to ten significant digits at most. The value is
// digits × 10^lowest; zero when digits is 0.
struct Rounded {
    std::uint64_t digits = 0;
    int leading = 0;  // the power of ten of the first digit
    int lowest = 0;   // the power of ten of the last digit
};

// n ÷ 10^k for n < 2^60 by one multiplication, not a division (tens of
// cycles on many CPUs): 10^-k rounded up to 61 significant bits, m / 2^s,
// is exact over that range (Granlund and Montgomery).
struct InverseOfPowerOfTen {
    std::uint64_t multiplier = 0;  // m
    int shift = 0;                 // s - 64
};
constexpr auto kInversesOfPowersOfTen = [] {
    std::array<InverseOfPowerOfTen, kExpansionDigits + 1> inverses{};
    for (std::size_t k = 1; k < inverses.size(); ++k) {
        const std::uint64_t power = kPowersOfTen[k];
        const auto bits = static_cast<int>(std::bit_width(power));
        // m = floor((2^s - 1) / 10^k) + 1 with s = 60 + bits, the division
        // normalised to a divisor of 64 bits: (2^124 - 2^(64 - bits)) / (10^k · 2^(64 - bits)).
        const int normalise = 64 - bits;
        const auto q = wide::divide((std::uint64_t{1} << 60) - 1, ~std::uint64_t{0} << normalise, power << normalise);
        inverses[k] = {q.quotient + 1, bits - 4};
    }
    return inverses;
}();

constexpr std::uint64_t dividedByPowerOfTen(std::uint64_t n, std::size_t k) {
    const InverseOfPowerOfTen inverse = kInversesOfPowersOfTen[k];
    return wide::multiply(n, inverse.multiplier).high >> inverse.shift;
}

Rounded roundForFixed(Expansion expansion) {
    const int kept = std::min(expansion.exponent + kDecimals + 1, kMaxSignificantDigits);
    if (kept < 0) return {};
    const auto cut = static_cast<std::size_t>(kExpansionDigits - kept);  // 8 .. 18
    const std::uint64_t unit = kPowersOfTen[cut];
    Rounded r{dividedByPowerOfTen(expansion.digits, cut), expansion.exponent, expansion.exponent - kept + 1};
    if (expansion.digits - r.digits * unit >= unit / 2) ++r.digits;
    if (r.digits == kPowersOfTen[static_cast<std::size_t>(kept)]) ++r.leading;  // 9.99.. carried to 10.0..
    return r;
}

// A whole number below 10^10 is its own rounding, every digit kept: it
// needs no expansion. The results often are (the microsteps always).
bool isSmallWhole(double magnitude) {
    return magnitude < static_cast<double>(kPowersOfTen[kExponentFormFrom]) &&
           static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude;
}

// "<integer digits>.<three decimals>"; places past the tenth significant
// digit are zeros.
char* writeFixedForm(char* out, Rounded r) {
    const int scale = r.lowest + kDecimals;
    const std::uint64_t thousandths = r.digits * kPowersOfTen[static_cast<std::size_t>(scale)];
    constexpr auto kThousand = kPowersOfTen[kDecimals];
    out = std::to_chars(out, out + 12, thousandths / kThousand).ptr;
    *out++ = '.';
    const auto decimals = thousandths % kThousand;
    *out++ = static_cast<char>('0' + decimals / 100);
    *out++ = static_cast<char>('0' + decimals / 10 % 10);
    *out++ = static_cast<char>('0' + decimals % 10);
    return out;
}

// "d[.ddddddddd]E<exponent>": trailing zeros dropped, the exponent without
// sign in at least three digits.
char* writeExponentForm(char* out, Rounded r) {
    while (r.digits % 10 == 0) r.digits /= 10;
    char digits[24] = {};
    char* const end = std::to_chars(std::begin(digits), std::end(digits), r.digits).ptr;
    *out++ = digits[0];
    if (end - digits > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, end, out);
    }
    *out++ = 'E';
    // A double's exponent has three digits at most, so exactly three.
    static_assert(kMinExponentDigits == 3 && std::numeric_limits<double>::max_exponent10 < 1000);
    *out++ = static_cast<char>('0' + r.leading / 100);
    *out++ = static_cast<char>('0' + r.leading / 10 % 10);
    *out++ = static_cast<char>('0' + r.leading % 10);
    return out;
}

}  // namespace

namespace {

// writeFixed for a value that is not a small whole number: NaN, the
// infinities, and every value the rounding decides.
[[gnu::noinline]] char* writeRounded(char* out, double value, double magnitude) {
    if (std::isnan(value)) return std::copy_n("NAN", 3, out);
    if (std::isinf(value)) return value < 0 ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
    const Rounded r = roundForFixed(expand(magnitude));
    if (r.digits == 0) return std::copy(kZero.begin(), kZero.end(), out);  // no sign on a zero
    if (value < 0) *out++ = '-';
    return r.leading >= kExponentFormFrom ? writeExponentForm(out, r) : writeFixedForm(out, r);
}

}  // namespace

char* writeFixed(char* out, double value) {
    const double magnitude = std::fabs(value);
    if (!isSmallWhole(magnitude)) return writeRounded(out, value, magnitude);
    // Its own rounding, every digit kept, never the exponent form.
    if (magnitude == 0) return std::copy(kZero.begin(), kZero.end(), out);  // no sign on a zero
    if (value < 0) *out++ = '-';
    out = std::to_chars(out, out + kExponentFormFrom, static_cast<std::uint64_t>(magnitude)).ptr;
    return std::copy(kZero.begin() + 1, kZero.end(), out);
}

std::string formatFixed(double value) {
    char text[kMaxFixedLength];
    return {text, writeFixed(text, value)};
}

}  // namespace talvero
