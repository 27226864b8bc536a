#include "numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "extended.h"

namespace talvero {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of a hexadecimal digit, or -1.
int hexDigitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

// Reads one optional '+' or '-' at i; true for '-'.
bool readSign(std::string_view text, std::size_t& i) {
    if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
    return text[i++] == '-';
}

}  // namespace

Result<std::int32_t> parseInteger(std::string_view text) {
    const auto fail = [text] { return quotedError(text, " ist kein gültiger Integerwert"); };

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

Result<double> parseReal(std::string_view text) {
    const auto fail = [text] { return quotedError(text, " ist kein gültiger Gleitkommawert"); };

    std::size_t i = skipBlanks(text, 0);
    const bool negative = readSign(text, i);

    // The digits as one integer: the first 19 significant digits are kept
    // exactly (they fit 64 bits); later integer digits only scale, later
    // fraction digits are dropped. They could change the double only within
    // 1e-19 of a rounding boundary, far below what the 64-bit significand
    // itself resolves.
    constexpr int kKeptDigits = 19;
    std::uint64_t mantissa = 0;
    int keptDigits = 0;
    std::int64_t exponent = 0;
    bool sawDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        sawDigit = true;
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (mantissa == 0 && digit == 0) continue;
        if (keptDigits < kKeptDigits) {
            mantissa = mantissa * 10 + digit;
            ++keptDigits;
        } else {
            ++exponent;
        }
    }
    bool sawPoint = false;
    if (i < text.size() && text[i] == '.') {
        sawPoint = true;
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            sawDigit = true;
            const auto digit = static_cast<std::uint64_t>(text[i] - '0');
            if (keptDigits < kKeptDigits && !(mantissa == 0 && digit == 0)) {
                mantissa = mantissa * 10 + digit;
                ++keptDigits;
                --exponent;
            } else if (mantissa == 0) {
                --exponent;
            }
        }
    }
    if (!sawDigit && !sawPoint) return fail();

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool exponentNegative = readSign(text, i);
        std::int64_t written = 0;
        for (; i < text.size() && isDigit(text[i]) && written < 500; ++i) written = written * 10 + (text[i] - '0');
        exponent += exponentNegative ? -written : written;
    }
    i = skipBlanks(text, i);
    if (i != text.size()) return fail();

    if (mantissa == 0) return negative ? -0.0 : 0.0;
    const auto value = decimalValue(mantissa, exponent);
    if (!value) return fail();
    if (overflowsDouble(*value)) return Error{"Gleitkommaüberlauf"};
    const double stored = toDouble(*value);
    return negative ? -stored : stored;
}

std::string formatFixed(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0.000";

    // 18 significant digits, exactly rounded: d.ddddddddddddddddde±X
    char expansion[40];
    const auto written =
        std::to_chars(std::begin(expansion), std::end(expansion), std::fabs(value), std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = expansion[0];
    std::memcpy(digits + 1, expansion + 2, 17);
    int exp10 = 0;
    std::from_chars(expansion + (expansion[20] == '+' ? 21 : 20), written.ptr, exp10);

    // Significant digits that survive: up to the third decimal, ten at most.
    const int kept = std::min(exp10 + 4, 10);
    if (kept < 0) return "0.000";

    // rounded holds the surviving digits, the first one at 10^leading.
    char rounded[12];
    int length = kept;
    int leading = exp10;
    std::memcpy(rounded, digits, static_cast<std::size_t>(kept));
    if (digits[kept] >= '5') {
        int j = kept - 1;
        while (j >= 0 && rounded[j] == '9') rounded[j--] = '0';
        if (j >= 0) {
            ++rounded[j];
        } else {
            std::memmove(rounded + 1, rounded, static_cast<std::size_t>(length));
            rounded[0] = '1';
            ++length;
            ++leading;
        }
    }
    if (length == 0) return "0.000";

    std::string out;
    out.reserve(24);
    if (value < 0) out += '-';
    if (leading >= 10) {
        while (length > 1 && rounded[length - 1] == '0') --length;
        out += rounded[0];
        if (length > 1) {
            out += '.';
            out.append(rounded + 1, static_cast<std::size_t>(length - 1));
        }
        out += 'E';
        char exponentText[8];
        auto* const end = std::to_chars(std::begin(exponentText), std::end(exponentText), leading).ptr;
        out.append(static_cast<std::size_t>(std::max(std::ptrdiff_t{0}, 3 - (end - exponentText))), '0');
        out.append(exponentText, end);
        return out;
    }
    const auto digitAt = [&](int position) {  // position: power of ten
        const int index = leading - position;
        return index >= 0 && index < length ? rounded[index] : '0';
    };
    for (int position = std::max(leading, 0); position >= 0; --position) out += digitAt(position);
    out += '.';
    for (int position = -1; position >= -3; --position) out += digitAt(position);
    return out;
}

}  // namespace talvero
