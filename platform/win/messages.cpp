// The driver's messages on Windows (axiscalc/platform.h). Windows has no
// gettext: the catalogs msgfmt makes from axiscalc/po/ are resources of the
// program (CATALOG_DE, axiscalc/CMakeLists.txt), looked up here as gettext
// looks them up, in the language chosen as gettext chooses it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "platform.h"

namespace talvero {

namespace {

// A catalog in gettext's binary format (a .mo file): a table of the
// original texts and one of their translations, each entry a length and
// an offset.
class CatalogMessages final : public Messages {
public:
    explicit CatalogMessages(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] std::string_view translate(const char* english) const override {
        constexpr std::uint32_t kMagic = 0x950412de;
        const std::uint32_t magic = word(0);
        if (magic != kMagic) return english;
        const std::string_view wanted = english;
        const std::uint32_t count = word(8);
        const std::uint32_t originals = word(12);
        const std::uint32_t translations = word(16);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (text(originals, i) != wanted) continue;
            const std::string_view translation = text(translations, i);
            return translation.empty() ? wanted : translation;
        }
        return english;
    }

private:
    // The little-endian word at offset, 0 beyond the end.
    [[nodiscard]] std::uint32_t word(std::uint64_t offset) const {
        if (offset + 4 > bytes_.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) |
                    static_cast<unsigned char>(bytes_[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)]);
        return value;
    }
    // Entry i of the table at offset; empty if it lies beyond the end.
    [[nodiscard]] std::string_view text(std::uint32_t table, std::uint32_t i) const {
        const std::uint64_t entry = table + std::uint64_t{8} * i;
        const std::uint64_t length = word(entry);
        const std::uint64_t start = word(entry + 4);
        if (start + length > bytes_.size()) return {};
        return bytes_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    }

    std::string_view bytes_;  // the resource, mapped for the program's life
};

std::string environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The user's language of Windows as a locale name ("de-DE").
std::string windowsLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    std::string ascii;
    for (const wchar_t* c = name; *c != 0; ++c) ascii += static_cast<char>(*c < 0x80 ? *c : '?');
    return ascii;
}

// "de_DE.UTF-8", "de-DE", "de@euro": "de".
std::string languageOf(std::string_view locale) {
    std::string language(locale.substr(0, locale.find_first_of("_-.@")));
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return language;
}

// As gettext: the locale of the messages from LC_ALL, LC_MESSAGES or LANG
// (here, without them, Windows' own); none in the C locale; otherwise the
// languages of LANGUAGE in turn, or the locale's.
std::vector<std::string> wantedLanguages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty()) break;
    }
    if (locale.empty()) locale = windowsLanguage();
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> languages;
    const std::string list = environment("LANGUAGE");
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) languages.push_back(languageOf(std::string_view(list).substr(start, end - start)));
        start = end + 1;
    }
    if (languages.empty()) languages.push_back(languageOf(locale));
    return languages;
}

}  // namespace

std::unique_ptr<Messages> userMessages() {
    for (const std::string& language : wantedLanguages()) {
        std::string name = "CATALOG_" + language;
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        HRSRC const found = FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(10));  // RCDATA
        if (found == nullptr) continue;
        HGLOBAL const loaded = LoadResource(nullptr, found);
        const void* const bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes == nullptr) continue;
        return std::make_unique<CatalogMessages>(
            std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found)));
    }
    return std::make_unique<EnglishMessages>();
}

}  // namespace talvero
