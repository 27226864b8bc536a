// talvero-axiscalc: the axis calculation for scripts.
//
// Reads JSON Lines on standard input, one axis per line:
//   {"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25",
//    "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"}
// and answers each line with exactly one JSON line, written before the next
// read:
//   {"memo1": ["33.333 step/mm"], "memo2": ["Steps/Umdrehung: 1600.000", "mm/Umdrehung: 48.000"]}
//   {"error": "<message>", "cleared": <whether the result boxes were emptied>}
//   {"invalid": "<what is wrong with the line>"}
// Exit status: 0 once every line is answered, 1 when reading the input or
// writing an answer failed (one line on standard error says which), 2 for
// bad usage.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include "batch.h"

namespace {

constexpr int kExitIoFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kName = "talvero-axiscalc";
constexpr const char* kUsage = "usage: talvero-axiscalc < axes.jsonl > answers.jsonl";

// Standard input and output, unbuffered: the driver gathers its answers
// itself and must see each failure when it happens.
class StandardStreams final : public talvero::BatchStream {
public:
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const auto got = ::read(STDIN_FILENO, buffer, static_cast<unsigned>(std::min(size, kMaxPiece)));
            if (got >= 0) return got;
            if (errno != EINTR) return fail();
        }
    }
    bool write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const auto put =
                ::write(STDOUT_FILENO, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kMaxPiece)));
            if (put < 0) {
                if (errno == EINTR) continue;
                return fail() == 0;
            }
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        return true;
    }
    int error = 0;  // errno of the failed call

private:
    static constexpr std::size_t kMaxPiece = 1 << 20;
    int fail() {
        error = errno;
        return -1;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (argc == 2 && arg == "--help") {
            std::printf("%s\nReads one axis per line as JSON and answers each line with one JSON line.\n", kUsage);
            return 0;
        }
        if (argc == 2 && arg == "--version") {
            std::printf("%s %s\n", kName, TALVERO_VERSION);
            return 0;
        }
        std::fprintf(stderr, "%s: unexpected argument '%s'; %s\n", kName, argv[1], kUsage);
        return kExitUsage;
    }
    StandardStreams streams;
    switch (talvero::runBatch(streams)) {
        case talvero::BatchEnd::InputDone: return 0;
        case talvero::BatchEnd::ReadFailed:
            std::fprintf(stderr, "%s: cannot read the input: %s\n", kName, std::strerror(streams.error));
            return kExitIoFailure;
        case talvero::BatchEnd::WriteFailed:
            std::fprintf(stderr, "%s: cannot write the answers: %s\n", kName, std::strerror(streams.error));
            return kExitIoFailure;
    }
    return kExitIoFailure;
}
