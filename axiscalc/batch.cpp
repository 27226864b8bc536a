// One line of the batch driver: parse, calculate, answer; and the loop that
// cuts the input into lines.

#include "batch.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "axis.h"

namespace talvero {
namespace {

using nlohmann::json;
using Out = nlohmann::ordered_json;

// The fields of a line, in the order they are checked.
enum Field : std::size_t { Steps, Micro, MicroText, Pitch, DriveType, Belt, BeltText, Teeth, kFieldCount };
struct FieldRule {
    const char* name;
    bool isIndex;  // a selection index, a whole number; else a text
};
// clang-format off
constexpr FieldRule kFields[kFieldCount] = {
    {"steps", false},
    {"micro", true},
    {"microText", false},
    {"pitch", false},
    {"drive", false},
    {"belt", true},
    {"beltText", false},
    {"teeth", false},
};
// clang-format on

// What a line gave for one field.
struct Value {
    enum Kind { Missing, String, WholeNumber, Other } kind = Missing;
    std::string text;  // for a string
    int index = -1;    // for a whole number: itself, or -1 (no entry) outside int
};

// Reads a line event by event and keeps only the top-level fields it knows.
// Nested values are walked past without being built: the line format has
// none, and a line of nothing but brackets would otherwise take many times
// its size.
class LineReader {
public:
    bool null() { return other(); }
    bool boolean(bool /*unused*/) { return other(); }
    bool number_float(json::number_float_t /*unused*/, const json::string_t& /*unused*/) { return other(); }
    bool binary(json::binary_t& /*unused*/) { return other(); }

    bool number_integer(json::number_integer_t v) {
        return whole(v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : -1);
    }
    bool number_unsigned(json::number_unsigned_t v) { return whole(v <= INT_MAX ? static_cast<int>(v) : -1); }

    bool string(json::string_t& v) {
        if (Value* value = topLevelField()) {
            value->kind = Value::String;
            value->text = v;
        } else if (depth_ == 0) {
            notObject_ = true;
        }
        return true;
    }

    bool start_object(std::size_t /*unused*/) {
        if (depth_ == 0) {
            inObject_ = true;
        } else {
            other();
        }
        ++depth_;
        return true;
    }
    bool start_array(std::size_t /*unused*/) {
        other();
        ++depth_;
        return true;
    }
    bool end_object() { return leave(); }
    bool end_array() { return leave(); }

    bool key(json::string_t& k) {
        if (depth_ == 1) key_ = k;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*unused*/, const json::exception& e) {
        // 406: a number beyond a double; everything else is the syntax.
        if (e.id == 406) {
            problem_ = inObject_ && depth_ >= 1 ? "number too large for a double in field '" + key_ + "'"
                                                : "number too large for a double";
        } else {
            problem_ = "not valid JSON (byte " + std::to_string(position) + ")";
        }
        return false;
    }

    // What is wrong with the line as a whole, after the parse.
    std::optional<std::string> problem() const {
        if (problem_) return problem_;
        if (notObject_ || !inObject_) return "line is not a JSON object";
        return std::nullopt;
    }

    const Value& field(Field f) const { return fields_[f]; }

private:
    Value* topLevelField() {
        if (depth_ != 1) return nullptr;
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            if (key_ == kFields[f].name) return &fields_[f];
        }
        return nullptr;
    }
    bool other() {
        if (Value* value = topLevelField()) {
            value->kind = Value::Other;
            value->text.clear();
        } else if (depth_ == 0) {
            notObject_ = true;
        }
        return true;
    }
    bool whole(int index) {
        if (Value* value = topLevelField()) {
            value->kind = Value::WholeNumber;
            value->text.clear();
            value->index = index;
        } else if (depth_ == 0) {
            notObject_ = true;
        }
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }

    Value fields_[kFieldCount];
    std::string key_;  // the current top-level key
    std::size_t depth_ = 0;
    bool inObject_ = false;   // the line's value is an object
    bool notObject_ = false;  // the line's value is something else
    std::optional<std::string> problem_;
};

Out single(const char* key, Out value) {
    Out out = Out::object();
    out[key] = std::move(value);
    return out;
}

std::optional<std::string> checkFields(const LineReader& reader) {
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        const Value& value = reader.field(static_cast<Field>(f));
        const std::string name = kFields[f].name;
        if (value.kind == Value::Missing) return "missing field '" + name + "'";
        if (kFields[f].isIndex && value.kind != Value::WholeNumber)
            return "field '" + name + "' must be a whole number";
        if (!kFields[f].isIndex && value.kind != Value::String) return "field '" + name + "' must be a string";
    }
    const std::string& drive = reader.field(DriveType).text;
    if (drive != "screw" && drive != "belt") return R"(field 'drive' must be "screw" or "belt")";
    return std::nullopt;
}

Out answer(std::string_view line) {
    LineReader reader;
    json::sax_parse(line.begin(), line.end(), &reader);
    if (auto problem = reader.problem()) return single("invalid", std::move(*problem));
    if (auto problem = checkFields(reader)) return single("invalid", std::move(*problem));

    const auto text = [&](Field f) -> std::string_view { return reader.field(f).text; };
    const auto result = calculate(AxisData{text(Steps), reader.field(Micro).index, text(MicroText), text(Pitch),
                                           text(DriveType) == "screw" ? Drive::LeadScrew : Drive::Belt,
                                           reader.field(Belt).index, text(BeltText), text(Teeth)});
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

// Answers are gathered up to this size before they are written, and the
// input is read in pieces of it.
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

}  // namespace

std::string answerLine(std::string_view line) {
    try {
        // The input was valid UTF-8, so is every text we echo; replace is a
        // last guard so that a line is always answered.
        return answer(line).dump(-1, ' ', false, Out::error_handler_t::replace);
    } catch (const std::exception&) {  // nothing foreseen comes here
        return R"({"invalid":"line could not be processed"})";
    }
}

std::string tooLongAnswer(std::size_t maxLineBytes) {
    return R"({"invalid":"line longer than )" + std::to_string(maxLineBytes) + R"( bytes"})";
}

BatchEnd runBatch(BatchStream& stream, std::size_t maxLineBytes) {
    const auto chunk = std::make_unique_for_overwrite<char[]>(kChunkBytes);
    std::vector<char> line;  // the current line, while it is within the cap
    bool tooLong = false;    // the current line is past the cap; the rest is skipped
    std::string pending;     // answers not yet written

    const auto flush = [&] {
        const bool written = pending.empty() || stream.write(pending);
        pending.clear();
        return written;
    };
    const auto answerHeld = [&] {
        std::string a = tooLong ? tooLongAnswer(maxLineBytes) : answerLine({line.data(), line.size()});
        line.clear();
        tooLong = false;
        if (pending.size() + a.size() >= kChunkBytes) {
            // A long answer goes out on its own rather than being copied.
            if (!flush()) return false;
            if (a.size() >= kChunkBytes) return stream.write(a) && stream.write("\n");
        }
        pending += a;
        pending += '\n';
        return true;
    };
    const auto hold = [&](const char* from, const char* to) {
        const auto size = static_cast<std::size_t>(to - from);
        if (tooLong) return;
        if (size > maxLineBytes - line.size()) {
            tooLong = true;
            line.clear();
            return;
        }
        // Grow by doubling, but never past the cap.
        if (line.size() + size > line.capacity()) {
            line.reserve(std::min(std::max(line.size() + size, 2 * line.capacity()), maxLineBytes));
        }
        line.insert(line.end(), from, to);
    };

    for (;;) {
        // Whoever waits for an answer gets it before the next read blocks.
        if (!flush()) return BatchEnd::WriteFailed;
        const auto got = stream.read(chunk.get(), kChunkBytes);
        if (got < 0) return BatchEnd::ReadFailed;
        if (got == 0) break;
        const char* p = chunk.get();
        const char* const end = p + got;
        while (p != end) {
            const auto* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            hold(p, newline ? newline : end);
            if (!newline) break;
            if (!answerHeld()) return BatchEnd::WriteFailed;
            p = newline + 1;
        }
    }
    if ((!line.empty() || tooLong) && !answerHeld()) return BatchEnd::WriteFailed;
    return flush() ? BatchEnd::InputDone : BatchEnd::WriteFailed;
}

}  // namespace talvero
