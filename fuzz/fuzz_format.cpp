// The fixed formatting from raw double bit patterns: the text is always in
// one of the two forms, the form follows the magnitude, read back it is
// within half a unit of its last significant digit of the value, and it is
// the text a plain reference makes from the standard library's exact
// 18-digit expansion.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "numtext.h"

namespace {

// The expansion to 18 significant digits by std::to_chars, then the rounding
// on its characters.
std::string referenceFormat(double value) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double)) return -1;
    double v;
    std::memcpy(&v, data, sizeof v);
    const std::string s = talvero::formatFixed(v);
    FUZZ_CHECK(s == referenceFormat(v), "%a gave %s, reference %s", v, s.c_str(), referenceFormat(v).c_str());
    if (std::isnan(v)) {
        FUZZ_CHECK(s == "NAN", "%s", s.c_str());
        return 0;
    }
    if (std::isinf(v)) {
        FUZZ_CHECK(s == (v < 0 ? "-INF" : "INF"), "%s", s.c_str());
        return 0;
    }
    const bool fixed = isFixedForm(s);
    FUZZ_CHECK(fixed || isExponentForm(s), "%.17g gave %s", v, s.c_str());

    // Read back with the real conversion; only the largest doubles round up
    // past DBL_MAX at ten digits, and those overflow a double: read them
    // with the 64-bit significand instead.
    const auto back = talvero::parseReal(s);
    if (!back.ok()) {
        FUZZ_CHECK(back.error().message == "Gleitkommaüberlauf" && std::fabs(v) > 1.7976931345e308,
                   "%s does not read back", s.c_str());
    }
    const long double written = back.ok() ? back.value() : std::strtold(s.c_str(), nullptr);
    const long double value = v;
    FUZZ_CHECK(fixed == (std::fabs(written) < 1e10L), "%.17g gave %s", v, s.c_str());
    // The last significant digit: the third decimal, or the tenth digit.
    const int lead = written == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(written)) + 1e-12L));
    const long double halfUnit = 0.5L * std::pow(10.0L, std::max(-3, lead - 9));
    // Slack: the decision is taken on 18 digits, and the read-back is a double.
    const long double slack = std::fabs(value) * 1e-15L + 1e-300L;
    FUZZ_CHECK(std::fabs(written - value) <= halfUnit + slack, "%.17g gave %s", v, s.c_str());
    return 0;
}
