// talvero-axiscalc: the axis calculation for scripts and for people.
//
// Without arguments it reads JSON Lines on standard input, one axis per line,
// and answers each line with exactly one JSON line, written before the next
// read (the line format: batch.h).
// With options it calculates the one axis they give (options.h) and prints
// the window's three result lines.
// Exit status: 0 once every line is answered or the axis calculated, 1 when
// reading the input or writing the answers failed (one line on standard
// error says which), 2 for bad usage, 3 when the calculation failed (the
// window's message on standard error).

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "batch.h"
#include "options.h"

namespace {

constexpr int kExitIoFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCalcFailed = 3;
constexpr const char* kName = "talvero-axiscalc";
constexpr const char* kUsage =
    "usage: talvero-axiscalc < axes.jsonl > answers.jsonl\n"
    "       talvero-axiscalc [--steps N] [--micro FACTOR] [--screw PITCH | --belt PROFILE] [--teeth N]\n"
    "       talvero-axiscalc --help | --version\n";
constexpr const char* kHelp =
    "Without options: reads one axis per line as JSON and answers each line with one JSON line.\n"
    "With options: calculates one axis and prints the window's three result lines.\n"
    "  --steps N        motor full steps per revolution (200)\n"
    "  --micro FACTOR   microstepping: 1x 2x 4x 8x 16x 32x or a factor 1 to 256 (8x)\n"
    "  --screw PITCH    lead screw of this pitch in mm\n"
    "  --belt PROFILE   toothed belt: HTD-3M or GT2 (the default drive, HTD-3M)\n"
    "  --teeth N        teeth on the motor pulley (16)\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "Exit status: 0 done, 1 reading or writing failed, 2 bad usage, 3 the calculation failed.\n";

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

// Writes all of text to standard output; false if that failed.
bool writeOut(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

int answerCommandLine(const std::vector<std::string_view>& args) {
    const auto parsed = talvero::parseOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s; see %s --help\n", kName, parsed.error().c_str(), kName);
        return kExitUsage;
    }
    const talvero::AxisOptions& options = parsed.value();
    std::string text;
    if (options.help) {
        text = std::string(kUsage) + kHelp;
    } else if (options.version) {
        text = std::string(kName) + " " + TALVERO_VERSION + "\n";
    } else {
        const auto answer = talvero::answerOptions(options);
        if (!answer) {
            const std::string& message = answer.error().message;
            std::fwrite(message.data(), 1, message.size(), stderr);
            std::fputc('\n', stderr);
            return kExitCalcFailed;
        }
        text = answer.value();
    }
    if (!writeOut(text) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the answers: %s\n", kName, std::strerror(errno));
        return kExitIoFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        try {
            return answerCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
        } catch (...) {  // only running out of memory comes here
            std::fprintf(stderr, "%s: out of memory\n", kName);
            return kExitIoFailure;
        }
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
