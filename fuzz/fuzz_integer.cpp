// The integer conversion against a plain reference: exact arithmetic on
// every digit, no early exit, no cleverness.

#include <cstdint>

#include "fuzz_common.h"
#include "numtext.h"

namespace {

struct Reference {
    bool ok = false;
    std::int32_t value = 0;
};

Reference reference(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int base = 10;
    if (t.substr(i, 2) == "0x" || t.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    } else if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
        base = 16;
        i += 1;
    }
    if (i == t.size()) return {};
    // A value beyond 2^33 only ever grows, so it is remembered as "too big".
    unsigned __int128 value = 0;
    bool tooBig = false;
    for (; i < t.size(); ++i) {
        int digit = -1;
        const char c = t[i];
        if (c >= '0' && c <= '9') digit = c - '0';
        if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return {};
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > (static_cast<unsigned __int128>(1) << 33)) tooBig = true, value = 0;
    }
    if (tooBig) return {};
    if (base == 10) {
        if (negative ? value > 2147483648u : value > 2147483647u) return {};
        const auto signedValue = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return {true, static_cast<std::int32_t>(signedValue)};
    }
    if (value > 0xFFFFFFFFu) return {};
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return {true, static_cast<std::int32_t>(bits)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto got = talvero::parseInteger(text);
    const auto want = reference(text);
    FUZZ_CHECK(got.ok() == want.ok, "ok %d, reference %d", got.ok(), want.ok);
    if (got.ok()) {
        FUZZ_CHECK(got.value() == want.value, "value %d, reference %d", got.value(), want.value);
    } else {
        FUZZ_CHECK(got.error().message == quoted(text, " ist kein gültiger Integerwert"), "message %s",
                   got.error().message.c_str());
    }
    return 0;
}
