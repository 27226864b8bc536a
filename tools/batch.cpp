// One line of the batch driver: parse, calculate, answer.

#include <climits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "axis.h"
#include "batch.h"

namespace {

using nlohmann::json;
using Out = nlohmann::ordered_json;

// The fields of one input line, or what is wrong with it.
struct Fields {
    std::string steps, microText, pitch, beltText, teeth;
    int micro = -1, belt = -1;
    talvero::Drive drive = talvero::Drive::Belt;
};

std::optional<std::string> readString(const json& in, const char* key, std::string& out) {
    const auto it = in.find(key);
    if (it == in.end()) return std::string("missing field '") + key + "'";
    if (!it->is_string()) return std::string("field '") + key + "' must be a string";
    out = it->get<std::string>();
    return std::nullopt;
}

// A selection index; any whole number is taken, one outside int means no entry.
std::optional<std::string> readIndex(const json& in, const char* key, int& out) {
    const auto it = in.find(key);
    if (it == in.end()) return std::string("missing field '") + key + "'";
    if (!it->is_number_integer()) return std::string("field '") + key + "' must be a whole number";
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        out = v <= INT_MAX ? static_cast<int>(v) : -1;
    } else {
        const auto v = it->get<std::int64_t>();
        out = v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : -1;
    }
    return std::nullopt;
}

std::optional<std::string> readFields(const json& in, Fields& f) {
    if (!in.is_object()) return "line is not a JSON object";
    std::string drive;
    for (auto problem :
         {readString(in, "steps", f.steps), readIndex(in, "micro", f.micro), readString(in, "microText", f.microText),
          readString(in, "pitch", f.pitch), readString(in, "drive", drive), readIndex(in, "belt", f.belt),
          readString(in, "beltText", f.beltText), readString(in, "teeth", f.teeth)}) {
        if (problem) return problem;
    }
    if (drive == "screw") {
        f.drive = talvero::Drive::LeadScrew;
    } else if (drive == "belt") {
        f.drive = talvero::Drive::Belt;
    } else {
        return "field 'drive' must be \"screw\" or \"belt\"";
    }
    return std::nullopt;
}

Out single(const char* key, Out value) {
    Out out = Out::object();
    out[key] = std::move(value);
    return out;
}

Out answer(const std::string& line) {
    json in;
    try {
        in = json::parse(line);
    } catch (const json::parse_error& e) {
        return single("invalid", "not valid JSON (byte " + std::to_string(e.byte) + ")");
    }
    Fields f;
    if (const auto problem = readFields(in, f)) return single("invalid", *problem);

    const auto result = talvero::calculate(
        talvero::AxisData{f.steps, f.micro, f.microText, f.pitch, f.drive, f.belt, f.beltText, f.teeth});
    Out out = Out::object();
    if (!result) {
        out["error"] = result.error().message;
        out["cleared"] = result.error().boxesCleared;
        return out;
    }
    const auto& lines = result.value();
    out["memo1"] = Out::array({lines.grbl});
    out["memo2"] = Out::array({lines.stepsPerRevolution, lines.mmPerRevolution});
    return out;
}

}  // namespace

std::string answerLine(const std::string& line) {
    try {
        // The input was valid UTF-8, so is every text we echo; replace is a
        // last guard so that a line is always answered.
        return answer(line).dump(-1, ' ', false, Out::error_handler_t::replace);
    } catch (const std::exception&) {  // out of memory for a giant line, say
        return R"({"invalid":"line could not be processed"})";
    }
}
