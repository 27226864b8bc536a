// Where Windows has no Tahoma of its own (wine has none), the window loads
// the Tahoma-metric font it ships. Qt's Windows font engines hint that
// font's outlines into wider glyphs and fractional lines (DirectWrite), and
// captions no longer fit their designed widths; Qt's FreeType engine draws
// it exactly as on Linux. A system with Tahoma keeps the native engine.
// Runs before main(), so before Qt picks its platform.

#include <cstdlib>

#include <windows.h>

namespace {

bool systemHasTahoma() {
    wchar_t font[MAX_PATH];
    const DWORD length = ExpandEnvironmentStringsW(L"%SystemRoot%\\Fonts\\tahoma.ttf", font, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return true;  // unknown: leave Qt's choice alone
    return GetFileAttributesW(font) != INVALID_FILE_ATTRIBUTES;
}

// An explicit choice (QT_QPA_PLATFORM, as the tests make) stands.
[[maybe_unused]] const bool kFontEngineChosen = [] {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr || systemHasTahoma()) return false;
    return _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype") == 0;
}();

}  // namespace
