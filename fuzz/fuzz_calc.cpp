// The whole calculation from arbitrary fields. A success is exactly the
// three lines in their literal formats with the microsteps the inputs
// imply; a failure is a known message for the first bad field, with the
// result boxes emptied exactly when it comes after the pitch.

#include <cstdint>
#include <string>
#include <vector>

#include "axis.h"
#include "fuzz_common.h"
#include "numtext.h"

namespace {

// True when tail is a suffix of s; an empty tail always matches, and a tail longer than s never
// does.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// Accepts either of the two number forms from fuzz_common.h, so a result line may use whichever
// one it likes.
bool isNumber(std::string_view s) { return isFixedForm(s) || isExponentForm(s); }

// The microstepping factor as the rules give it, or 0 for none.
int factorOf(int index, std::string_view text) {
    // The index picks a table entry only for 0 to 5; for example, index 3 gives 8. The fuzzer's
    // indexes -1, 6 and 7 fall through to reading the text.
    static constexpr int kTable[] = {1, 2, 4, 8, 16, 32};
    if (index >= 0 && index < 6) return kTable[index];
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // At most one trailing x or X is removed, and only after the spaces are trimmed, so " 16x "
    // reads as 16 but "16 x" fails on the blank.
    if (!text.empty() && (text.back() == 'x' || text.back() == 'X')) text.remove_suffix(1);
    if (text.empty()) return 0;
    long value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return 0;
        // Clamping at 100000 keeps a long run of digits from overflowing, and every clamped value
        // is over 256, so it is still rejected.
        value = std::min(value * 10 + (c - '0'), 100000L);
    }
    // Only 1 to 256 counts as a factor, so both "0" and "300" give 0.
    return value >= 1 && value <= 256 ? static_cast<int>(value) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Three header bytes are needed; -1 keeps shorter inputs out of the corpus.
    if (size < 3) return -1;
    const auto drive = (data[0] & 1) ? talvero::Drive::Belt : talvero::Drive::LeadScrew;
    // This spreads -1 to 7 evenly enough that both the table path and the text path get exercised.
    const int micro = static_cast<int>(data[1] % 9) - 1;  // -1 .. 7
    // Only 0 and 1 pass the belt check below; -1 and 2 must fail when the drive is a belt.
    const int belt = static_cast<int>(data[2] % 4) - 1;   // -1 .. 2
    // The five texts, separated by '\n'.
    std::vector<std::string_view> fields;
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    // The input is cut at its first four newlines; missing fields stay empty, and the fifth field
    // keeps any further newlines. For example, "a\nb" gives a, b and three empty fields.
    for (int i = 0; i < 4; ++i) {
        const auto cut = rest.find('\n');
        fields.push_back(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    fields.push_back(rest);
    const talvero::AxisData axis{fields[0], micro, fields[1], fields[2], drive, belt, fields[3], fields[4]};

    // The expected outcome is worked out from the fields independently of calculate, one bad-field
    // flag per checked field.
    const auto steps = talvero::parseInteger(axis.motorSteps);
    const bool stepsOk = steps.ok() && steps.value() >= 0 && steps.value() <= 65535;
    const int factor = factorOf(micro, axis.microText);
    const auto pitch = talvero::parseReal(axis.pitch);
    // These three fields are the ones whose failure must leave boxesCleared false.
    const bool beforeClearing = !stepsOk || factor == 0 || !pitch.ok();
    const auto teeth = talvero::parseInteger(axis.teeth);
    const bool teethOk = teeth.ok() && teeth.value() >= 0 && teeth.value() <= 255;

    const auto result = talvero::calculate(axis);
    if (result.ok()) {
        FUZZ_CHECK(!beforeClearing, "succeeded with a bad field");
        const std::string grbl = result.value().grbl;
        const std::string stepsPerRevolution = result.value().stepsPerRevolution;
        const std::string mmPerRevolution = result.value().mmPerRevolution;
        FUZZ_CHECK(endsWith(grbl, " step/mm") && isNumber(grbl.substr(0, grbl.size() - 8)), "%s", grbl.c_str());
        // The steps line is steps times factor, always with three zero decimals: 200 steps at
        // factor 16 give "Steps/Umdrehung: 3200.000".
        FUZZ_CHECK(stepsPerRevolution == "Steps/Umdrehung: " + std::to_string(steps.value() * factor) + ".000", "%s",
                   stepsPerRevolution.c_str());
        // 14 is the length of "mm/Umdrehung: ".
        FUZZ_CHECK(startsWith(mmPerRevolution, "mm/Umdrehung: ") && isNumber(mmPerRevolution.substr(14)), "%s",
                   mmPerRevolution.c_str());
        return 0;
    }
    const auto& failure = result.error();
    FUZZ_CHECK(failure.boxesCleared == !beforeClearing, "cleared %d for %s", failure.boxesCleared,
               failure.message.c_str());
    const std::string& m = failure.message;
    bool known = false;
    // The branches follow the order in which fields must be checked, so only the message for the
    // first bad field is accepted.
    if (!stepsOk) {
        known = m == quoted(axis.motorSteps, " ist kein gültiger Integerwert") ||
                m == quoted(axis.motorSteps, " liegt nicht im gültigen Bereich von 0 bis 65535");
    } else if (factor == 0) {
        known = m == quoted(axis.microText, " ist kein gültiger Microstepping-Faktor");
    } else if (!pitch.ok()) {
        // The pitch message is whatever parseReal itself reports.
        known = m == pitch.error().message;
    } else if (drive == talvero::Drive::Belt && (belt < 0 || belt > 1)) {
        known = m == quoted(axis.beltText, " ist kein gültiges Riemenprofil");
    } else if (drive == talvero::Drive::Belt && !teethOk) {
        known = m == quoted(axis.teeth, " ist kein gültiger Integerwert") ||
                m == quoted(axis.teeth, " liegt nicht im gültigen Bereich von 0 bis 255");
    } else {
        known =
            m == "Gleitkommadivision durch Null" || m == "Ungültige Gleitkommaoperation" || m == "Gleitkommaüberlauf";
    }
    FUZZ_CHECK(known, "unexpected message %s", m.c_str());
    return 0;
}
