// The window draws with Qt's FreeType engine and the Tahoma-metric font
// shipped beside the program (see formfont.h), on every Windows, also one
// with a Tahoma of its own: that engine and font draw the same pixels
// wherever they run, so the layout the tests prove under wine is the one a
// user sees. Windows' own engines hint glyphs as the system pleases: wine's
// GDI widens "Motor Steps pro Umdrehung" from its designed 135 px to 144,
// over the field beside it, and Microsoft's cannot be tested here.
// Runs before main(), so before Qt picks its platform.

#include <cstdlib>

namespace {

// An explicit choice (QT_QPA_PLATFORM, as the tests make) stands.
[[maybe_unused]] const bool kFontEngineChosen = [] {
    if (std::getenv("QT_QPA_PLATFORM") != nullptr) return false;
    return _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype") == 0;
}();

}  // namespace
