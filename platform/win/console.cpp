// The driver's system on Windows (axiscalc/platform.h): standard input and
// output as bytes (binary_stdio.cpp sets their mode), text for a person
// written to a console in the console's own characters, and the command
// line as typed.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform.h"

namespace talvero {

namespace {

constexpr std::size_t kMaxPiece = 1 << 20;
// What one WriteConsoleW takes: older consoles refuse much larger writes.
constexpr std::size_t kMaxConsolePiece = 8192;

std::string toUtf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

// UTF-8 as UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring toUtf16(std::string_view text) {
    if (text.empty()) return {};
    const int bytes = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, out.data(), size);
    return out;
}

bool writeConsole(HANDLE console, std::string_view text) {
    std::wstring_view rest = {};
    const std::wstring wide = toUtf16(text);
    rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min(rest.size(), kMaxConsolePiece));
        if (!WriteConsoleW(console, rest.data(), piece, &written, nullptr) || written == 0) {
            errno = EIO;
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // main's argv is in the ANSI code page, which cannot hold every
    // character typed; the command line itself is UTF-16.
    int count = 0;
    LPWSTR* const wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide != nullptr && count == argc) {
        for (int i = 1; i < count; ++i) arguments.push_back(toUtf8(wide[i]));
    } else {
        arguments.assign(argv + 1, argv + argc);
    }
    LocalFree(wide);
    return arguments;
}

std::ptrdiff_t StandardStreams::read(char* buffer, std::size_t size) {
    const int got = _read(0, buffer, static_cast<unsigned>(std::min(size, kMaxPiece)));
    if (got < 0) error = errno;
    return got;
}

bool StandardStreams::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const int put = _write(1, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kMaxPiece)));
        if (put < 0) {
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool show(Channel channel, std::string_view text) {
    std::FILE* const stream = channel == Channel::Out ? stdout : stderr;
    const HANDLE handle = GetStdHandle(channel == Channel::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        return std::fflush(stream) == 0 && writeConsole(handle, text);
    }
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace talvero
