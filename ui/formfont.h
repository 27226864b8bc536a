#pragma once
// The window's font and the layout that depends on it.

class QFont;
class QWidget;

namespace talvero {

// Gives form the font its description names (Tahoma 8 pt) as whole pixels
// at 96 px/in, as it was designed: 8 pt is 11 px. Where the system has no
// Tahoma, the Tahoma-metric font (fonts/tahoma.ttf beside the program, else
// Debian's fonts-wine) is loaded and hinted vertically only, which gives
// Tahoma's widths; failing that the system's sans font is used, and where
// its line height differs from the designed 13 px, every control's edges
// and the client size are scaled by height/13, edit fields and selectors
// taking their height from the font. Labels grow to fit their caption.
void applyDesignedFont(QWidget& form);

// The layout step on its own: gives form the font and, unless the font is
// of the designed family, rescales by its line height as above. Its frames
// and buttons draw through the designed style (designedstyle.h).
void layOutForFont(QWidget& form, const QFont& font, bool designedFamily);

}  // namespace talvero
