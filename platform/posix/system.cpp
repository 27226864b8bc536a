// The driver's system on Linux and other POSIX systems (platform.h).

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>

#include <libintl.h>
#include <unistd.h>

#include "platform.h"

namespace talvero {

namespace {

constexpr std::size_t kMaxPiece = 1 << 20;

// Where the catalogs lie: from the program's folder as the install puts
// them (share/locale beside bin/), which the build tree has alike; the
// install's own folder if the program cannot find itself.
std::string localeDir() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return TALVERO_LOCALE_DIR;
    std::string dir(path, static_cast<std::size_t>(length));
    dir.erase(dir.rfind('/') + 1);
    return dir + TALVERO_LOCALE_DIR_FROM_BIN;
}

class GettextMessages final : public Messages {
public:
    [[nodiscard]] std::string_view translate(const char* english) const override {
        return ::dgettext(kMessageDomain, english);
    }
};

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::ptrdiff_t StandardStreams::read(char* buffer, std::size_t size) {
    for (;;) {
        const auto got = ::read(STDIN_FILENO, buffer, std::min(size, kMaxPiece));
        if (got >= 0) return got;
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

bool StandardStreams::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto put = ::write(STDOUT_FILENO, bytes.data(), std::min(bytes.size(), kMaxPiece));
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool show(Channel channel, std::string_view text) {
    std::FILE* const stream = channel == Channel::Out ? stdout : stderr;
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

std::unique_ptr<Messages> userMessages() {
    // Only the messages' locale: the numbers' and the characters' stay C.
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kMessageDomain, localeDir().c_str());
    ::bind_textdomain_codeset(kMessageDomain, "UTF-8");
    return std::make_unique<GettextMessages>();
}

}  // namespace talvero
