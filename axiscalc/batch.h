#pragma once
// The batch driver: JSON Lines in, one JSON answer line out per input line.
// Memory stays bounded whatever the input: a line is held only up to
// kMaxLineBytes, and nothing of a line's JSON is built but the fields it is
// meant to hold.
//
// A line is one JSON object with the window's axis data, for example
//   {"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25",
//    "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"}
// "micro" and "belt" are the selectors' selection indexes, whole numbers;
// one outside the list (-1, or any beyond int) selects no entry, as in the
// window (AxisData). "drive" is "screw" or "belt"; the other fields are the
// texts the window's fields and selectors show, as strings. Other keys are
// ignored. The answer is compact JSON, one of
//   {"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]}
//   {"error":"<the window's message, without the full stop>","cleared":<true|false>}
//   {"invalid":"<what is wrong with the line, in English>"}
// "cleared" tells whether the window would have emptied its result boxes
// (CalcFailure::boxesCleared); "invalid" answers a line that is not valid
// JSON, not an object, lacks a field or has one of the wrong type, holds a
// number beyond a double, or is longer than the cap.

#include <cstddef>
#include <string>
#include <string_view>

namespace talvero {

// Longest line answered on its merits, in bytes without the line break. The
// JSON reader copies a long token a few times over while it reports an error
// in it, so the peak stays near ten times this; 4 MiB keeps that far below
// 64 MiB and is still a million times what an axis needs.
inline constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;

// The answer to one line (without its line break; at most maxLineBytes
// long), itself without line break. Never throws.
std::string answerLine(std::string_view line);

// The answer to a line longer than maxLineBytes.
std::string tooLongAnswer(std::size_t maxLineBytes = kMaxLineBytes);

// Where the driver's bytes come from and go to.
class BatchStream {
public:
    virtual ~BatchStream() = default;
    // Up to size bytes into buffer: how many, 0 at the end of the input, or
    // a negative number on failure.
    virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
    // All of bytes, or false on failure.
    virtual bool write(std::string_view bytes) = 0;
};

enum class BatchEnd { InputDone, ReadFailed, WriteFailed };

// Answers every line of the input in order. Answers are written before each
// read, so a caller that waits for an answer gets it; the first failed read
// or write ends the run at once, with every answer before it written. A final
// line without line break is answered too, a line cut off by a failed read
// is not.
BatchEnd runBatch(BatchStream& stream, std::size_t maxLineBytes = kMaxLineBytes);

}  // namespace talvero
