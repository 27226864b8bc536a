/*
 * Shared helpers for the fuzz targets: a property check that prints the failed condition and a
 * printf-style detail before aborting, the quoted form used by field error messages, and matchers
 * for the two number forms the results are written in. Both matchers check bounds before each
 * index, so they never read past the view.
 */
#pragma once
// Shared by the fuzz targets: a failed property aborts, so libFuzzer
// records the input.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The do/while(0) wrapper makes the check a single statement, so it can follow an unbraced if. It
// needs at least a format string after the condition.
#define FUZZ_CHECK(condition, ...)                                     \
    do {                                                               \
        if (!(condition)) {                                            \
            std::fprintf(stderr, "property failed: %s\n", #condition); \
            std::fprintf(stderr, __VA_ARGS__);                         \
            std::fputc('\n', stderr);                                  \
            std::abort();                                              \
        }                                                              \
    } while (0)

// For example, quoted("12a", " x") gives "'12a' x".
inline std::string quoted(std::string_view text, std::string_view tail) {
    return "'" + std::string(text) + "'" + std::string(tail);
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The fixed format: "-?(0|[1-9][0-9]*)\.[0-9]{3}", no "-0.000".
inline bool isFixedForm(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::size_t intDigits = i - intStart;
    // A zero is allowed only as the sole integer digit, so "0.500" passes and "012.345" fails.
    if (intDigits == 0 || (intDigits > 1 && s[intStart] == '0')) return false;
    if (i >= s.size() || s[i] != '.') return false;
    ++i;
    // Exactly three digits must follow the point.
    if (s.size() - i != 3) return false;
    for (; i < s.size(); ++i)
        if (!isDigit(s[i])) return false;
    return s != "-0.000";
}

// The exponent form: "-?[1-9](\.[0-9]*[1-9])?E[0-9]{3,}", ten digits at most.
inline bool isExponentForm(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    if (i >= s.size() || s[i] < '1' || s[i] > '9') return false;
    ++i;
    std::size_t digits = 1;
    if (i < s.size() && s[i] == '.') {
        ++i;
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        // The kept fraction must be non-empty and must not end in 0, so "1.5E003" passes while
        // "1.E003" and "1.50E003" fail.
        if (i == start || s[i - 1] == '0') return false;
        digits += i - start;
    }
    // The limit counts the lead digit too: at most one plus nine fraction digits.
    if (digits > 10 || i >= s.size() || s[i] != 'E') return false;
    ++i;
    // The exponent has no sign and needs at least three digits, so "1E05" fails.
    if (s.size() - i < 3) return false;
    for (; i < s.size(); ++i)
        if (!isDigit(s[i])) return false;
    return true;
}
