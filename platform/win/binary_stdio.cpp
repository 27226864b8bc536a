// Standard input, output and error as bytes on Windows: in its default text
// mode the C run time would write every "\n" as "\r\n" and take a Ctrl+Z
// byte (0x1A) for the end of the input, so a script would not get the
// answers the program gives elsewhere, and output and messages redirected
// into one file would end their lines in two ways. Every line ends with LF
// alone, as on Linux.

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace {

// Runs before main, so before the first byte is read or written.
const bool binaryStdio = [] {
    const bool in = _setmode(_fileno(stdin), _O_BINARY) != -1;
    const bool out = _setmode(_fileno(stdout), _O_BINARY) != -1;
    const bool err = _setmode(_fileno(stderr), _O_BINARY) != -1;
    return in && out && err;
}();

}  // namespace
