// The real conversion: the grammar decides acceptance, the C library's
// correctly rounded strtold the value (within one double ulp, for the
// double rounding through the 64-bit significand), and every failure is
// one of the two messages.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "fuzz_common.h"
#include "numtext.h"

namespace {

// Matches the text against the grammar written out plainly; on a match,
// normalized is the number in strtold's syntax and digits its two runs of
// digits, before and after the point.
bool matches(std::string_view t, std::string& normalized, std::pair<std::string, std::string>& digits) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    normalized.clear();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normalized += t[i++];
    std::string intPart, fracPart;
    while (i < t.size() && isDigit(t[i])) intPart += t[i++];
    bool point = false;
    if (i < t.size() && t[i] == '.') {
        point = true;
        ++i;
        while (i < t.size() && isDigit(t[i])) fracPart += t[i++];
    }
    if (intPart.empty() && fracPart.empty() && !point) return false;
    normalized += (intPart.empty() ? "0" : intPart) + "." + (fracPart.empty() ? "0" : fracPart);
    digits = {intPart, fracPart};
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        std::string sign;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) sign = t[i++];
        long exponent = 0;
        while (i < t.size() && isDigit(t[i]) && exponent < 500) exponent = exponent * 10 + (t[i++] - '0');
        normalized += "e" + sign + std::to_string(exponent);
    }
    while (i < t.size() && t[i] == ' ') ++i;
    return i == t.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto got = talvero::parseReal(text);
    std::string normalized;
    std::pair<std::string, std::string> digits;
    const bool grammatical = matches(text, normalized, digits);
    const std::string conversionMessage = quoted(text, " ist kein gültiger Gleitkommawert");
    // The decimal form every conversion reads holds those digits.
    const auto form = talvero::scanReal(text);
    FUZZ_CHECK(form.ok() == grammatical, "scanned: %d, grammatical: %d", form.ok() ? 1 : 0, grammatical ? 1 : 0);
    if (form.ok()) {
        FUZZ_CHECK(form.value().integerDigits == digits.first && form.value().fractionDigits == digits.second,
                   "digits of %s", normalized.c_str());
    }
    if (!grammatical) {
        FUZZ_CHECK(!got.ok() && got.error().message == conversionMessage, "accepted or wrong message");
        return 0;
    }
    const long double exact = std::strtold(normalized.c_str(), nullptr);  // correctly rounded, may be inf
    const long double magnitude = std::fabs(exact);
    // Leave out a narrow band around each limit, where the 64-bit rounding
    // of the scaling may land either side.
    const bool nearExtendedLimit = magnitude > 1.18e4932L;
    const bool nearDoubleLimit = magnitude > 1.7976931348e308L && magnitude < 1.7976931349e308L;
    if (std::isinf(exact)) {
        FUZZ_CHECK(!got.ok() && got.error().message == conversionMessage, "beyond extended accepted: %s",
                   normalized.c_str());
    } else if (nearExtendedLimit || nearDoubleLimit) {
        // either answer is fine here
    } else if (magnitude > DBL_MAX) {
        FUZZ_CHECK(!got.ok() && got.error().message == "Gleitkommaüberlauf", "no overflow for %s", normalized.c_str());
    } else {
        FUZZ_CHECK(got.ok(), "rejected %s: %s", normalized.c_str(), got.error().message.c_str());
        const double want = static_cast<double>(exact);
        const double v = got.value();
        FUZZ_CHECK(v == want || std::nextafter(want, HUGE_VAL) == v || std::nextafter(want, -HUGE_VAL) == v ||
                       (want == 0 && std::fabs(v) <= 5e-324),
                   "%s: got %.17g want %.17g", normalized.c_str(), v, want);
    }
    return 0;
}
