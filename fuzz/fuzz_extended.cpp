// Differential check of our 64-bit-significand arithmetic against the x87
// hardware (x86-64 only). Every generated real text is read both ways: by
// parseReal, and by the reference, which keeps the same first 19
// significant digits and does the one scaling step with long double.
// x87 is exact where it is used: powers of ten up to 10^27 are exact in
// it, and a single multiplication or division is correctly rounded. Larger
// powers come from an exact big-integer rounding, not from powl. Then the
// quotients of a calculation and general products and quotients of 64-bit
// significands are compared bit for bit.

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "extended.h"
#include "fuzz_common.h"
#include "numtext.h"

static_assert(sizeof(long double) >= 10 && LDBL_MANT_DIG == 64, "the reference needs x87 long double");

namespace {

constexpr int kMaxPower = 4932;

// 10^k rounded once to 64 bits, from the exact integer (32-bit limbs, bit
// by bit: slow and plain).
long double roundedPowerOfTen(const std::vector<std::uint32_t>& limbs) {
    const auto bit = [&](long i) { return i >= 0 && ((limbs[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0; };
    long length = static_cast<long>(limbs.size()) * 32;
    while (!bit(length - 1)) --length;
    std::uint64_t top = 0;
    for (long i = length - 1; i >= length - 64; --i) top = top << 1 | (bit(i) ? 1 : 0);
    bool half = bit(length - 65);
    bool rest = false;
    for (long i = length - 66; i >= 0 && !rest; --i) rest = bit(i);
    long shift = std::max(0L, length - 64);
    if (length < 64) {
        half = false;
        top >>= 64 - length;
        shift = 0;
    }
    long double value = static_cast<long double>(top);  // exact
    if (half && (rest || (top & 1) != 0)) value += 1;   // exact too: at worst 2^64
    return std::ldexp(value, static_cast<int>(shift));
}

const std::vector<long double>& powersOfTen() {
    static const auto powers = [] {
        std::vector<long double> table;
        std::vector<std::uint32_t> limbs{1};
        long double exact = 1;
        for (int k = 0; k <= kMaxPower; ++k) {
            table.push_back(k <= 27 ? exact : roundedPowerOfTen(limbs));
            exact *= 10;
            std::uint64_t carry = 0;
            for (auto& limb : limbs) {
                const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
                limb = static_cast<std::uint32_t>(product);
                carry = product >> 32;
            }
            if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
        }
        return table;
    }();
    return powers;
}

struct Reference {
    bool grammatical = false;
    bool negative = false;
    std::uint64_t digits = 0;
    long exponent = 0;
};

// The digits of a generated text (grammatical by construction, no blanks
// inside): the first 19 significant ones as an integer and the power of
// ten of the last one kept.
Reference split(const std::string& text) {
    Reference r;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
    std::string all;
    long pointAt = -1;
    for (; i < text.size() && (isDigit(text[i]) || (text[i] == '.' && pointAt < 0)); ++i) {
        if (text[i] == '.') {
            pointAt = static_cast<long>(all.size());
        } else {
            all += text[i];
        }
    }
    if (pointAt < 0) pointAt = static_cast<long>(all.size());
    long written = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
        while (i < text.size() && isDigit(text[i]) && written < 500) written = written * 10 + (text[i++] - '0');
        if (minus) written = -written;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    r.grammatical = i == text.size();
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return r;
    const std::size_t kept = std::min<std::size_t>(19, all.size() - first);
    for (std::size_t k = first; k < first + kept; ++k) r.digits = r.digits * 10 + static_cast<unsigned>(all[k] - '0');
    const long last = static_cast<long>(first + kept) - 1;
    r.exponent = pointAt - 1 - last + written;
    return r;
}

// The x87 value of digits × 10^exponent; infinite beyond the range.
long double referenceValue(std::uint64_t digits, long exponent) {
    const auto value = static_cast<long double>(digits);
    const long power = exponent < 0 ? -exponent : exponent;
    const long double scale = power > kMaxPower ? HUGE_VALL : powersOfTen()[static_cast<std::size_t>(power)];
    return exponent >= 0 ? value * scale : value / scale;
}

long double asLongDouble(talvero::Extended x) {
    const long double magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent);
    return x.negative ? -magnitude : magnitude;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool overflowsDouble(long double v) { return std::fabs(v) >= 0x1p1024L - 0x1p970L; }

// The one quotient of a calculation, both ways.
void checkQuotient(std::uint32_t n, double divisor) {
    if (!std::isfinite(divisor) || divisor == 0) return;
    const long double want = static_cast<long double>(n) / static_cast<long double>(divisor);
    const auto got = talvero::divide(talvero::Extended::fromInteger(n), talvero::Extended::fromDouble(divisor));
    FUZZ_CHECK(talvero::overflowsDouble(got) == overflowsDouble(want), "%u / %a: overflow differs", n, divisor);
    if (overflowsDouble(want)) return;
    if (std::fabs(want) >= 0x1p-16382L)
        FUZZ_CHECK(asLongDouble(got) == want, "%u / %a: %La, x87 %La", n, divisor, asLongDouble(got), want);
    FUZZ_CHECK(sameBits(talvero::toDouble(got), static_cast<double>(want)), "%u / %a: stored %a, x87 %a", n, divisor,
               talvero::toDouble(got), static_cast<double>(want));
}

// General products and quotients of two 64-bit significands near 1.
void checkSignificands(std::uint64_t a, std::uint64_t b) {
    a |= std::uint64_t{1} << 63;
    b |= std::uint64_t{1} << 63;
    const talvero::Extended x{a, -63, false};
    const talvero::Extended y{b, -63, true};
    const long double lx = std::ldexp(static_cast<long double>(a), -63);
    const long double ly = -std::ldexp(static_cast<long double>(b), -63);
    FUZZ_CHECK(asLongDouble(talvero::multiply(x, y)) == lx * ly, "%016lx * %016lx", static_cast<unsigned long>(a),
               static_cast<unsigned long>(b));
    FUZZ_CHECK(asLongDouble(talvero::divide(x, y)) == lx / ly, "%016lx / %016lx", static_cast<unsigned long>(a),
               static_cast<unsigned long>(b));
}

// Reads the fuzzer's bytes as choices; zeros once they run out.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint64_t bits(int count) {
        std::uint64_t v = 0;
        for (int i = 0; i < count; i += 8) v = v << 8 | byte();
        return count >= 64 ? v : v & ((std::uint64_t{1} << count) - 1);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(bits(16) % n); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::string digitsOf(std::uint64_t v) { return std::to_string(v); }

// A text whose value is digits × 10^power exactly, with the digits chosen
// so that the product sits exactly half-way between two 64-bit values.
std::optional<std::string> tieAtBit64(Choices& c) {
    const unsigned power = 1 + c.below(27);
    const unsigned low = 1 + c.below(20);  // bits below the 64 kept
    std::uint64_t five = 1;
    for (unsigned k = 0; k < power; ++k) five *= 5;
    // The inverse of five modulo 2^64 (Newton), then digits ≡ 2^(low-1) / five.
    std::uint64_t inverse = five;
    for (int k = 0; k < 6; ++k) inverse *= 2 - five * inverse;
    const std::uint64_t mask = (std::uint64_t{1} << low) - 1;
    const std::uint64_t base = ((std::uint64_t{1} << (low - 1)) * inverse) & mask;
    const auto target = static_cast<unsigned __int128>(1) << (64 + low - 1);
    const auto start = static_cast<std::uint64_t>(target / five) & ~mask;
    const std::uint64_t digits = start + base + (c.bits(8) << low);
    if (digits == 0 || digits >= 10'000'000'000'000'000'000u) return std::nullopt;
    const auto product = static_cast<unsigned __int128>(digits) * five;
    const int length = 128 - (product >> 64 != 0 ? std::countl_zero(static_cast<std::uint64_t>(product >> 64))
                                                 : 64 + std::countl_zero(static_cast<std::uint64_t>(product)));
    if (length != 64 + static_cast<int>(low)) return std::nullopt;
    return digitsOf(digits) + "e" + std::to_string(power);
}

// A text near the half-way point between a double and its neighbour, or
// near a 64-bit value: the exact decimal expansion cut at some digit.
std::string nearBoundary(Choices& c) {
    const int exponent = static_cast<int>(c.below(2200)) - 1100;
    const std::uint64_t fraction = c.bits(64);
    long double value = std::ldexp(static_cast<long double>(fraction | std::uint64_t{1} << 63), exponent - 63);
    if (c.byte() & 1) {  // the 53-bit midpoint
        const auto d = static_cast<double>(value);
        if (std::isfinite(d) && d != 0)
            value = static_cast<long double>(d) + (static_cast<long double>(std::nextafter(d, HUGE_VAL)) - d) / 2;
    }
    char text[96];
    const int precision = 14 + static_cast<int>(c.below(16));
    std::snprintf(text, sizeof text, "%.*Le", precision, value);
    return text;
}

std::string randomText(Choices& c) {
    std::string text(c.below(3), ' ');
    const unsigned sign = c.below(3);
    if (sign == 1) text += '-';
    if (sign == 2) text += '+';
    const unsigned intDigits = c.below(30);
    const bool point = c.byte() & 1;
    const unsigned fracDigits = point ? c.below(30) : 0;
    const unsigned zeros = c.below(4) == 0 ? c.below(12) : 0;
    text.append(intDigits == 0 ? 0 : zeros, '0');
    for (unsigned k = 0; k < intDigits; ++k) text += static_cast<char>('0' + c.below(10));
    if (point || intDigits == 0) text += '.';
    if (intDigits == 0) text.append(zeros, '0');
    for (unsigned k = 0; k < fracDigits; ++k) text += static_cast<char>('0' + c.below(10));
    if (c.below(8) != 0) {
        text += c.byte() & 1 ? 'e' : 'E';
        const int range = c.below(2) == 0 ? 400 : 5000;
        const int exponent = static_cast<int>(c.below(2 * static_cast<unsigned>(range) - 1)) - (range - 1);
        text += exponent < 0 ? "-" : (c.byte() & 1 ? "+" : "");
        text.append(c.below(4) == 0 ? c.below(3) : 0, '0');
        text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    text.append(c.below(3), ' ');
    return text;
}

void checkText(const std::string& text) {
    const Reference r = split(text);
    FUZZ_CHECK(r.grammatical, "generator made '%s'", text.c_str());
    const auto got = talvero::parseReal(text);
    if (r.digits == 0) {
        FUZZ_CHECK(got.ok() && got.value() == 0 && std::signbit(got.value()) == r.negative, "'%s'", text.c_str());
        return;
    }
    const long double want = referenceValue(r.digits, r.exponent);
    const auto value = talvero::decimalValue(r.digits, r.exponent);
    if (std::isinf(want)) {
        FUZZ_CHECK(!value && !got.ok() && got.error().message == quoted(text, " ist kein gültiger Gleitkommawert"),
                   "'%s': not beyond the range", text.c_str());
        return;
    }
    FUZZ_CHECK(value.has_value(), "'%s': beyond the range, x87 %La", text.c_str(), want);
    if (want >= 0x1p-16382L)
        FUZZ_CHECK(asLongDouble(*value) == want, "'%s': %La, x87 %La", text.c_str(), asLongDouble(*value), want);
    if (overflowsDouble(want)) {
        FUZZ_CHECK(!got.ok() && got.error().message == "Gleitkommaüberlauf", "'%s': no overflow", text.c_str());
        return;
    }
    const double stored = r.negative ? -static_cast<double>(want) : static_cast<double>(want);
    FUZZ_CHECK(got.ok() && sameBits(got.value(), stored), "'%s': %a, x87 %a", text.c_str(),
               got.ok() ? got.value() : 0.0, stored);
    checkQuotient(1600, stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Choices c(data, size);
    const unsigned mode = c.below(8);
    std::optional<std::string> text;
    if (mode == 0) text = tieAtBit64(c);
    if (mode == 1 || mode == 2) text = nearBoundary(c);
    if (!text) text = randomText(c);
    checkText(*text);

    checkQuotient(static_cast<std::uint32_t>(c.bits(24)), std::bit_cast<double>(c.bits(64)));
    // The belt: teeth × belt pitch, then the quotient by it.
    const auto teeth = c.byte();
    const unsigned beltPitch = 2 + c.byte() % 2;
    const auto d = talvero::multiply(talvero::Extended::fromInteger(teeth), talvero::Extended::fromInteger(beltPitch));
    FUZZ_CHECK(asLongDouble(d) == static_cast<long double>(teeth) * beltPitch, "%u teeth", teeth);
    checkQuotient(static_cast<std::uint32_t>(c.bits(24)), talvero::toDouble(d));
    checkSignificands(c.bits(64), c.bits(64));
    return 0;
}
