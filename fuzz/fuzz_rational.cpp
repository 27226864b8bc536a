// The exact numbers (rational.h), each operation against an independent
// statement of what it must give: q × b + r = a with r < b, (a × b) / b = a,
// (a + b) - b = a, the ordering as the digits' (longer is larger, then the
// first byte that differs) and as the sign of the difference, and the
// operations of numbers that fit against unsigned __int128. Fractions: the
// same identities with signs, their ordering against cross products where
// they fit, and the rounding to three decimals within half a thousandth,
// a half away from zero.
//
// Input: bytes 0 to 2 the lengths of the whole numbers a, b and c, byte 3
// the signs and a power of ten; then a, b, c and d (the rest, up to 255
// bytes), each big endian. The seeds in fuzz/corpus/fuzz_rational include divisions that
// take the long division's rare step of adding the divisor back.

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_common.h"
#include "rational.h"

namespace {

using talvero::Natural;
using talvero::NaturalDivision;
using talvero::Rational;
using U128 = unsigned __int128;
using S128 = __int128;

// The digits of a number as its bytes, big endian, without leading zeros.
std::string_view stripped(std::string_view bytes) {
    const auto first = bytes.find_first_not_of('\0');
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

Natural fromBytes(std::string_view bytes) {
    Natural n;
    for (const char c : bytes) n.multiplyAdd(256, static_cast<unsigned char>(c));
    return n;
}

Natural fromU128(U128 value) {
    Natural n;
    for (int shift = 112; shift >= 0; shift -= 16)
        n.multiplyAdd(0x10000u, static_cast<std::uint32_t>(value >> shift) & 0xFFFFu);
    return n;
}

// The value of at most 16 bytes.
std::optional<U128> toU128(std::string_view digits) {
    if (digits.size() > 16) return std::nullopt;
    U128 value = 0;
    for (const char c : digits) value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

// The ordering of two numbers by their digits alone.
std::strong_ordering byDigits(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    const int cmp = a.compare(b);
    return cmp < 0 ? std::strong_ordering::less : cmp > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

void checkNaturals(std::string_view aBytes, std::string_view bBytes, std::uint32_t factor, std::uint32_t addend,
                   unsigned power) {
    const std::string_view aDigits = stripped(aBytes);
    const std::string_view bDigits = stripped(bBytes);
    const Natural a = fromBytes(aBytes);
    const Natural b = fromBytes(bBytes);

    FUZZ_CHECK(a.isZero() == aDigits.empty(), "zero");
    const std::size_t width =
        aDigits.empty() ? 0 : 8 * (aDigits.size() - 1) + std::bit_width(static_cast<unsigned char>(aDigits.front()));
    FUZZ_CHECK(a.bitWidth() == width, "bit width %zu, digits say %zu", a.bitWidth(), width);
    const auto order = a <=> b;
    FUZZ_CHECK(order == byDigits(aDigits, bDigits), "ordering");
    FUZZ_CHECK((a == b) == (aDigits == bDigits), "equality");

    const Natural sum = a + b;
    FUZZ_CHECK(sum - b == a && sum - a == b, "(a + b) - b");
    FUZZ_CHECK(sum >= a && sum >= b && sum == b + a, "sum");
    if (std::is_gteq(order)) {
        const Natural difference = a - b;
        FUZZ_CHECK(difference + b == a, "(a - b) + b");
        FUZZ_CHECK(difference.isZero() == std::is_eq(order), "a - b is zero only for a == b");
    } else {
        const Natural difference = b - a;
        FUZZ_CHECK(difference + a == b && !difference.isZero(), "(b - a) + a");
    }

    const Natural product = a * b;
    FUZZ_CHECK(product == b * a, "a × b == b × a");
    if (!b.isZero()) {
        const auto back = NaturalDivision::of(product, b);
        FUZZ_CHECK(back.quotient == a && back.remainder.isZero(), "(a × b) / b");
        const auto division = NaturalDivision::of(a, b);
        FUZZ_CHECK(division.quotient * b + division.remainder == a, "q × b + r == a");
        FUZZ_CHECK(division.remainder < b, "r < b");
    }

    Natural scaled = a;
    scaled.multiplyAdd(factor, addend);
    FUZZ_CHECK(scaled == a * Natural(factor) + Natural(addend), "multiplyAdd");

    const auto a128 = toU128(aDigits);
    const auto b128 = toU128(bDigits);
    if (a128 && b128) {
        FUZZ_CHECK(a == fromU128(*a128) && b == fromU128(*b128), "against __int128");
        const auto a64 = a.toUint64();
        FUZZ_CHECK(a64.has_value() == (*a128 >> 64 == 0) && (!a64 || *a64 == static_cast<std::uint64_t>(*a128)),
                   "toUint64");
        if (*a128 >= *b128) FUZZ_CHECK(a - b == fromU128(*a128 - *b128), "a - b against __int128");
        if (*b128 != 0) {
            const auto division = NaturalDivision::of(a, b);
            FUZZ_CHECK(division.quotient == fromU128(*a128 / *b128), "a / b against __int128");
            FUZZ_CHECK(division.remainder == fromU128(*a128 % *b128), "a %% b against __int128");
        }
        if (aDigits.size() <= 8 && bDigits.size() <= 8) {
            FUZZ_CHECK(sum == fromU128(*a128 + *b128), "a + b against __int128");
            FUZZ_CHECK(product == fromU128(*a128 * *b128), "a × b against __int128");
        }
    }

    U128 ten = 1;
    for (unsigned i = 0; i < power; ++i) ten *= 10;
    FUZZ_CHECK(Natural::powerOfTen(power) == fromU128(ten), "10^%u", power);
}

// The fraction's value, when numerator and denominator fit 64 bits.
struct Small {
    S128 numerator;
    S128 denominator;
};
std::optional<Small> small(const Rational& x) {
    const auto p = x.numerator().toUint64();
    const auto q = x.denominator().toUint64();
    if (!p || !q || *p >> 62 != 0 || *q >> 62 != 0) return std::nullopt;
    const S128 n = static_cast<S128>(*p);
    return Small{x.isNegative() ? -n : n, static_cast<S128>(*q)};
}

bool positive(const Rational& x) { return !x.isNegative() && !x.isZero(); }

void checkFractions(const Rational& x, const Rational& y) {
    FUZZ_CHECK(x - x == Rational(0) && (x - x).isZero() && !(x - x).isNegative(), "x - x");
    FUZZ_CHECK(-(-x) == x && (x.isZero() || (-x).isNegative() != x.isNegative()), "negation");
    FUZZ_CHECK((x + y) - y == x && x + y == y + x, "(x + y) - y");
    FUZZ_CHECK(x * y == y * x, "x × y == y × x");
    if (!y.isZero()) FUZZ_CHECK((x * y) / y == x && (x / y) * y == x, "(x × y) / y");
    // The ordering agrees with the difference's sign.
    const auto order = x <=> y;
    const Rational difference = y - x;
    FUZZ_CHECK(std::is_lt(order) == positive(difference), "x < y against y - x");
    FUZZ_CHECK(std::is_eq(order) == difference.isZero(), "x == y against y - x");
    FUZZ_CHECK(std::is_gt(order) == difference.isNegative(), "x > y against y - x");
    FUZZ_CHECK(x.magnitude() >= x && !x.magnitude().isNegative(), "magnitude");

    const auto sx = small(x);
    const auto sy = small(y);
    if (sx && sy) {
        const S128 left = sx->numerator * sy->denominator;
        const S128 right = sy->numerator * sx->denominator;
        FUZZ_CHECK(std::is_lt(order) == (left < right) && std::is_eq(order) == (left == right),
                   "ordering against __int128");
        FUZZ_CHECK(x.isWhole() == (sx->numerator % sx->denominator == 0), "whole");
    }

    // Below 10^6 it shows three decimals: within half a thousandth, a half
    // away from zero.
    if (x.magnitude() < Rational(1'000'000)) {
        const auto shown = talvero::shown(x);
        FUZZ_CHECK(shown.has_value(), "shown");
        const Rational thousand(1000);
        FUZZ_CHECK((shown->value * thousand).isWhole(), "three decimals");
        const Rational error = (shown->value - x).magnitude() * Rational(2000);
        FUZZ_CHECK(error <= Rational(1), "rounded within half a thousandth");
        if (error == Rational(1)) FUZZ_CHECK(shown->value.magnitude() > x.magnitude(), "a half away from zero");
        FUZZ_CHECK(shown->value.isZero() || shown->value.isNegative() == x.isNegative(), "sign");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input.substr(4);
    const auto take = [&rest](std::size_t length) {
        const std::string_view part = rest.substr(0, std::min(length, rest.size()));
        rest.remove_prefix(part.size());
        return part;
    };
    const std::string_view a = take(data[0]);
    const std::string_view b = take(data[1]);
    const std::string_view c = take(data[2]);
    const std::string_view d = take(255);
    const unsigned flags = data[3];

    const auto low32 = [](std::string_view bytes) {
        std::uint32_t value = 0;
        for (const char ch : bytes.substr(bytes.size() > 4 ? bytes.size() - 4 : 0))
            value = value << 8 | static_cast<unsigned char>(ch);
        return value;
    };
    checkNaturals(a, b, low32(c), low32(d), (flags >> 2) % 39);
    checkNaturals(c, d, low32(a), low32(b), 0);

    const Natural na = fromBytes(a);
    const Natural nb = fromBytes(b);
    const Natural nc = fromBytes(c);
    const Natural nd = fromBytes(d);
    if (!nb.isZero() && !nd.isZero())
        checkFractions(Rational(na, nb, (flags & 1) != 0), Rational(nc, nd, (flags & 2) != 0));
    return 0;
}
