// The batch driver's line loop from arbitrary input: every line gets exactly
// one answer, in order, and each answer is what a plain reading of the whole
// line as a JSON document gives (the driver itself reads event by event and
// keeps only the fields). A failed read or write ends the run at once with
// whole answers written.
//
// Input: byte 0 sets the line cap, byte 1 the size of the pieces the input
// arrives in, byte 2 an optional failing read or write; the rest is the input.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "axis.h"
#include "batch.h"
#include "fuzz_common.h"
#include "scripted_stream.h"

namespace {

using nlohmann::json;
using Out = nlohmann::ordered_json;

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto cut = text.find('\n');
        lines.push_back(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    }
    return lines;
}

std::optional<std::string> readString(const json& in, const char* key, std::string& out) {
    const auto it = in.find(key);
    if (it == in.end()) return std::string("missing field '") + key + "'";
    if (!it->is_string()) return std::string("field '") + key + "' must be a string";
    out = it->get<std::string>();
    return std::nullopt;
}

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

Out single(const char* key, Out value) {
    Out out = Out::object();
    out[key] = std::move(value);
    return out;
}

// The answer from the whole document, built; nullopt for a number beyond a
// double, whose answer names the field.
std::optional<std::string> reference(std::string_view line) {
    json in;
    try {
        in = json::parse(line);
    } catch (const json::parse_error& e) {
        return single("invalid", "not valid JSON (byte " + std::to_string(e.byte) + ")").dump();
    } catch (const json::out_of_range& e) {
        FUZZ_CHECK(e.id == 406, "%s", e.what());
        return std::nullopt;
    }
    if (!in.is_object()) return single("invalid", "line is not a JSON object").dump();
    std::string steps, microText, pitch, drive, beltText, teeth;
    int micro = -1, belt = -1;
    for (auto problem :
         {readString(in, "steps", steps), readIndex(in, "micro", micro), readString(in, "microText", microText),
          readString(in, "pitch", pitch), readString(in, "drive", drive), readIndex(in, "belt", belt),
          readString(in, "beltText", beltText), readString(in, "teeth", teeth)}) {
        if (problem) return single("invalid", *problem).dump();
    }
    if (drive != "screw" && drive != "belt") {
        return single("invalid", R"(field 'drive' must be "screw" or "belt")").dump();
    }
    const auto result = talvero::calculate(
        talvero::AxisData{steps, micro, microText, pitch,
                          drive == "screw" ? talvero::Drive::LeadScrew : talvero::Drive::Belt, belt, beltText, teeth});
    Out out = Out::object();
    if (!result) {
        out["error"] = result.error().message;
        out["cleared"] = result.error().boxesCleared;
    } else {
        out["memo1"] = Out::array({result.value().grbl});
        out["memo2"] = Out::array({result.value().stepsPerRevolution, result.value().mmPerRevolution});
    }
    return out.dump(-1, ' ', false, Out::error_handler_t::replace);
}

void checkAnswer(std::string_view line, std::string_view answer, std::size_t cap) {
    if (line.size() > cap) {
        FUZZ_CHECK(answer == talvero::tooLongAnswer(cap), "%.*s", static_cast<int>(answer.size()), answer.data());
        return;
    }
    if (const auto expected = reference(line)) {
        FUZZ_CHECK(answer == *expected, "answer %.*s, expected %s", static_cast<int>(answer.size()), answer.data(),
                   expected->c_str());
        return;
    }
    const auto parsed = json::parse(answer);  // throws, and so fails, if it is no JSON
    FUZZ_CHECK(parsed.size() == 1 && parsed.contains("invalid") && parsed["invalid"].is_string() &&
                   parsed["invalid"].get<std::string>().rfind("number too large for a double", 0) == 0,
               "%.*s", static_cast<int>(answer.size()), answer.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return -1;
    const std::size_t cap = 1 + std::size_t{data[0]} * 2;
    const std::size_t piece = 1 + std::size_t{data[1]};
    const bool inject = (data[2] & 0x80) != 0;
    const int failingCall = 1 + (data[2] & 0x3f);
    const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);

    ScriptedStream whole(std::string(input), piece);
    FUZZ_CHECK(talvero::runBatch(whole, cap) == talvero::BatchEnd::InputDone, "run failed");
    FUZZ_CHECK(!whole.emptyWrite, "empty write");
    const auto lines = splitLines(input);
    const auto answers = splitLines(whole.output);
    FUZZ_CHECK(answers.size() == lines.size(), "%zu answers to %zu lines", answers.size(), lines.size());
    FUZZ_CHECK(whole.output.empty() || whole.output.back() == '\n', "answer without line break");
    for (std::size_t i = 0; i < lines.size(); ++i) checkAnswer(lines[i], answers[i], cap);

    if (!inject) return 0;
    const bool failRead = (data[2] & 0x40) == 0;
    ScriptedStream broken(std::string(input), piece);
    (failRead ? broken.failingRead : broken.failingWrite) = failingCall;
    const auto end = talvero::runBatch(broken, cap);
    FUZZ_CHECK(!broken.calledAfterFailure, "called after a failure");
    FUZZ_CHECK(!broken.emptyWrite, "empty write");
    if (!broken.failed()) {
        FUZZ_CHECK(end == talvero::BatchEnd::InputDone && broken.output == whole.output, "run differs");
        return 0;
    }
    FUZZ_CHECK(end == (failRead ? talvero::BatchEnd::ReadFailed : talvero::BatchEnd::WriteFailed), "wrong end");
    FUZZ_CHECK(whole.output.compare(0, broken.output.size(), broken.output) == 0, "not a prefix");
    FUZZ_CHECK(broken.output.empty() || broken.output.back() == '\n', "answer cut off");
    if (failRead) {
        // Every line read in full before the failure is answered.
        const auto complete =
            std::count(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(broken.served()), '\n');
        FUZZ_CHECK(std::count(broken.output.begin(), broken.output.end(), '\n') == complete, "answers lost");
    }
    return 0;
}
