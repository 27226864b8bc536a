#pragma once
// The command line for people, from the arguments to what is shown: the
// help, the version, the answer to the options (options.h; report.h beyond
// the window), bad usage, a failed calculation. Nothing here touches a
// stream or the environment, so that it answers alike wherever it runs.

#include <span>
#include <string>
#include <string_view>

#include "messages.h"

namespace talvero {

// The exit statuses (talvero-axiscalc(1)).
inline constexpr int kExitDone = 0;
inline constexpr int kExitIoFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCalcFailed = 3;

inline constexpr const char* kProgramName = "talvero-axiscalc";

struct CommandLineAnswer {
    int status = kExitDone;
    std::string out;  // for standard output
    std::string err;  // for standard error: one line for bad usage or a failure
};

// The answer to the arguments after the program's name. The help, bad
// usage and the step-rate warning are said in the messages' language;
// the result lines and a calculation's message (with the error box's full
// stop) are the window's. version is what --version shows after the name.
[[nodiscard]] CommandLineAnswer answerCommandLine(std::span<const std::string_view> args, const Messages& messages,
                                                  std::string_view version);

}  // namespace talvero
