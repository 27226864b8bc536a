// The fixed formatting from raw double bit patterns: the text is always in
// one of the two forms, the form follows the magnitude, and read back it is
// within half a unit of its last significant digit of the value.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "numtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double)) return -1;
    double v;
    std::memcpy(&v, data, sizeof v);
    const std::string s = talvero::formatFixed(v);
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
