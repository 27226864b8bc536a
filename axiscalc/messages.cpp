#include "messages.h"

namespace talvero {

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        const std::string_view rest = pattern.substr(i + 1);
        std::size_t index = arguments.size();  // none
        std::size_t length = 0;                // of the placeholder after the '%'
        if (rest[0] == '%') {
            text += '%';
            ++i;
            continue;
        }
        if (rest[0] == 's') {
            index = next++;
            length = 1;
        } else if (rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '$' && rest[2] == 's') {
            index = static_cast<std::size_t>(rest[0] - '1');
            length = 3;
        }
        if (index >= arguments.size()) {
            text += '%';
            continue;
        }
        text += arguments.begin()[index];
        i += length;
    }
    return text;
}

}  // namespace talvero
