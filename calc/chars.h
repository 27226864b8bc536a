#pragma once
// The character classes every field's text is read with.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace talvero {

// Only U+0020 is a blank: a tab or a no-break space is not.
[[nodiscard]] constexpr bool isBlank(char c) { return c == ' '; }

[[nodiscard]] constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The position of the first non-blank at or after i.
[[nodiscard]] constexpr std::size_t skipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

// Reads one optional '+' or '-' at i, directly before what follows; true
// for '-'.
constexpr bool readSign(std::string_view text, std::size_t& i) {
    if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
    return text[i++] == '-';
}

[[nodiscard]] constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names, entries and units are ASCII: its case is all there is to ignore.
[[nodiscard]] constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace talvero
