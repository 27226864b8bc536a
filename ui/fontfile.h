#pragma once
// The Tahoma-metric font file, mended to give Tahoma's lines.

#include <QByteArray>

namespace talvero {

// The Tahoma-metric font's bitmap strikes report tighter lines than Tahoma
// (at 8 pt 11 px instead of the designed 13), which would cramp lines,
// list rows and captions, and its typographic metrics, which DirectWrite
// prefers, tighter still. Returns the font file with each strike's ascent
// and descent as Windows derives them from the font's winAscent and
// winDescent at that size, and with the flag that selects the typographic
// metrics cleared. A file that is not such a font comes back as is.
QByteArray withWindowsLineMetrics(QByteArray font);

}  // namespace talvero
