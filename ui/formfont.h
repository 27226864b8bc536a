#pragma once
// The window's font and the layout that depends on it.

#include <functional>

class QFont;
class QWidget;

namespace talvero {

// Sets form up with setUp (its form description's setupUi) in the font the
// description names (Tahoma 8 pt) as whole pixels at 96 px/in, as it was
// designed: 8 pt is 11 px. The Tahoma-metric font shipped beside the program
// (fonts/tahoma.ttf, as the Windows package has it) is loaded whatever the
// system has; without one the system's Tahoma serves, else Debian's
// fonts-wine copy. The Tahoma-metric font is hinted vertically only, which
// gives Tahoma's widths; failing both, the system's sans font is used, and
// where its line height differs from the designed 13 px, every control's
// edges and the client size are scaled by height/13, edit fields and
// selectors taking their height from the font. Labels grow to fit their
// caption. The font becomes the application's, for every window and menu
// the program opens. It replaces the description's the moment the
// description sets that, before the first control is made: every control is
// made in it, none is laid out twice.
void setUpInDesignedFont(QWidget& form, const std::function<void()>& setUp);

// The layout step on its own: gives form the font and, unless the font is
// of the designed family, rescales by its line height as above. Its frames
// and buttons draw through the designed style (designedstyle.h).
void layOutForFont(QWidget& form, const QFont& font, bool designedFamily);

}  // namespace talvero
