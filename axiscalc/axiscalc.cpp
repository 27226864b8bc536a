// talvero-axiscalc: the axis calculation for scripts and for people.
//
// Without arguments it reads JSON Lines on standard input, one axis per line,
// and answers each line with exactly one JSON line, written before the next
// read (the line format: batch.h).
// With options it calculates the one axis they give (options.h, report.h)
// and prints the window's three result lines and what else was asked for
// (commandline.h).
// Exit status: 0 once every line is answered or the axis calculated, 1 when
// reading the input or writing the answers failed (one line on standard
// error says which), 2 for bad usage, 3 when the calculation failed (the
// window's message on standard error).

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "commandline.h"
#include "platform.h"

namespace {

using talvero::Channel;
using talvero::kProgramName;

int cannot(const char* what, int error) {
    const std::string line = std::string(kProgramName) + ": " + what + ": " + std::strerror(error) + "\n";
    (void)talvero::show(Channel::Err, line);
    return talvero::kExitIoFailure;
}

int answerCommandLine(int argc, char** argv) {
    const std::vector<std::string> arguments = talvero::commandLineArguments(argc, argv);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const auto messages = talvero::userMessages();
    const auto answer = talvero::answerCommandLine(args, *messages, TALVERO_VERSION);
    if (!answer.out.empty() && !talvero::show(Channel::Out, answer.out))
        return cannot("cannot write the answers", errno);
    if (!answer.err.empty()) (void)talvero::show(Channel::Err, answer.err);
    return answer.status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        try {
            return answerCommandLine(argc, argv);
        } catch (...) {  // only running out of memory comes here
            (void)talvero::show(Channel::Err, std::string(kProgramName) + ": out of memory\n");
            return talvero::kExitIoFailure;
        }
    }
    talvero::StandardStreams streams;
    switch (talvero::runBatch(streams)) {
        case talvero::BatchEnd::InputDone: return talvero::kExitDone;
        case talvero::BatchEnd::ReadFailed: return cannot("cannot read the input", streams.error);
        case talvero::BatchEnd::WriteFailed: return cannot("cannot write the answers", streams.error);
    }
    return talvero::kExitIoFailure;
}
