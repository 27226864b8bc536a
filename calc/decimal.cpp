/*
 * Scans a real text in one left-to-right pass: blanks, a sign, integer digits, an optional point
 * and fraction digits, an optional exponent, then trailing blanks. Along the way it fills both the
 * digit-run views and a mantissa of up to 19 significant digits with its power of ten, so each
 * arithmetic converts the result without reading the text again.
 */
#include "decimal.h"

#include "chars.h"
#include "failures.h"

namespace talvero {

Result<DecimalForm> scanReal(std::string_view text) {
    DecimalForm form;
    form.text = text;
    std::size_t i = skipBlanks(text, 0);
    form.negative = readSign(text, i);

    // Nineteen digits always fit: 10^19 - 1 is below 2^64, so the mantissa cannot overflow.
    constexpr int kKeptDigits = 19;
    int keptDigits = 0;
    const std::size_t integerStart = i;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Leading zeros are skipped without being counted, so "007" keeps just 7 and leaves all 19
        // places for significant digits.
        if (form.mantissa == 0 && digit == 0) continue;
        if (keptDigits < kKeptDigits) {
            form.mantissa = form.mantissa * 10 + digit;
            ++keptDigits;
        } else {
            ++form.mantissaExponent;
        }
    }
    form.integerDigits = text.substr(integerStart, i - integerStart);
    bool sawPoint = false;
    if (i < text.size() && text[i] == '.') {
        sawPoint = true;
        const std::size_t fractionStart = ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            const auto digit = static_cast<std::uint64_t>(text[i] - '0');
            // For "0.05" the zero after the point only moves the exponent to -1; then 5 is kept at
            // -2, giving 5 × 10^-2.
            if (keptDigits < kKeptDigits && !(form.mantissa == 0 && digit == 0)) {
                form.mantissa = form.mantissa * 10 + digit;
                ++keptDigits;
                --form.mantissaExponent;
            } else if (form.mantissa == 0) {
                --form.mantissaExponent;
            }
        }
        form.fractionDigits = text.substr(fractionStart, i - fractionStart);
    }
    // Only a text with neither digits nor a point fails here, such as "", "+" or "e3".
    if (form.integerDigits.empty() && form.fractionDigits.empty() && !sawPoint) return failures::notAReal(text);

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool exponentNegative = readSign(text, i);
        std::int64_t written = 0;
        // The cap also bounds written, below 5000, so neither it nor mantissaExponent can overflow
        // however many digits follow.
        for (; i < text.size() && isDigit(text[i]) && written < kExponentCap; ++i)
            written = written * 10 + (text[i] - '0');
        form.exponent = exponentNegative ? -written : written;
        form.mantissaExponent += form.exponent;
    }
    if (skipBlanks(text, i) != text.size()) return failures::notAReal(text);
    return form;
}

}  // namespace talvero
