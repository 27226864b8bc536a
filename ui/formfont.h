#pragma once
// The window's font and the layout that depends on it.

#include <QByteArray>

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
// draw their line through the middle of their caption, and its buttons let
// their caption run up to their bevel, as designed.
void layOutForFont(QWidget& form, const QFont& font, bool designedFamily);

// The Tahoma-metric font's bitmap strikes report tighter lines than Tahoma
// (at 8 pt 11 px instead of the designed 13), which would cramp lines,
// list rows and captions, and its typographic metrics, which DirectWrite
// prefers, tighter still. Returns the font file with each strike's ascent
// and descent as Windows derives them from the font's winAscent and
// winDescent at that size, and with the flag that selects the typographic
// metrics cleared. A file that is not such a font comes back as is.
QByteArray withWindowsLineMetrics(QByteArray font);

}  // namespace talvero
