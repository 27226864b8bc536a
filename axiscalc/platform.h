#pragma once
// What the driver needs of the system it runs on, defined per platform in
// platform/: posix/system.cpp, or win/console.cpp and win/messages.cpp for
// Windows (platform/CMakeLists.txt picks them).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "messages.h"

namespace talvero {

// The arguments after the program's name, in UTF-8 (on Windows, from the
// command line as typed, whatever the code page).
[[nodiscard]] std::vector<std::string> commandLineArguments(int argc, char** argv);

// Standard input and output as bytes, unbuffered, for the batch protocol:
// the driver gathers its answers itself and must see each failure when it
// happens.
class StandardStreams final : public BatchStream {
public:
    std::ptrdiff_t read(char* buffer, std::size_t size) override;
    bool write(std::string_view bytes) override;
    int error = 0;  // errno of the failed call
};

// Text for a person on standard output or standard error, UTF-8: to a
// terminal (on Windows, a console: in its characters, whatever its code
// page) it shows as written; to a file or a pipe it goes as these bytes.
// False if writing failed (errno tells why).
enum class Channel { Out, Err };
[[nodiscard]] bool show(Channel channel, std::string_view text);

// The messages in the language the user's environment asks for, as
// gettext chooses it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; on Windows
// without those, the user's language of Windows); English where there is
// no catalog for it.
[[nodiscard]] std::unique_ptr<Messages> userMessages();

}  // namespace talvero
