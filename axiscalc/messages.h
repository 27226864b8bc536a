#pragma once
// What the driver says to a person in its own words (usage, help, bad
// usage, warnings), in the user's language. The texts are English and
// serve as gettext message ids; axiscalc/po/ holds their translations. The
// result lines and the calculation's messages are the window's and are
// never translated.

#include <initializer_list>
#include <string>
#include <string_view>

namespace talvero {

// The gettext domain, which names the catalogs (talvero-axiscalc.mo).
inline constexpr const char* kMessageDomain = "talvero-axiscalc";

class Messages {
public:
    Messages() = default;
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    virtual ~Messages() = default;
    // The translation of an English text, or the text itself. The result
    // lives as long as this object.
    [[nodiscard]] virtual std::string_view translate(const char* english) const = 0;
};

// The English texts as they are.
class EnglishMessages final : public Messages {
public:
    [[nodiscard]] std::string_view translate(const char* english) const override { return english; }
};

// Marks a text for translation where it is not translated yet (gettext's
// N_): it is translated where it is shown.
[[nodiscard]] constexpr const char* N_(const char* english) { return english; }

// The pattern with its arguments: "%s" takes the next one, "%1$s" to
// "%9$s" a given one (a translation may put them in another order), "%%"
// is a '%'. A placeholder without its argument stays as it is.
[[nodiscard]] std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace talvero
