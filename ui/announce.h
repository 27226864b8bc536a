#pragma once
// Telling a screen reader what just happened without moving the focus: the
// results a calculation wrote into the boxes, which the user pressing
// "Rechnen" or a preset does not see.
//
// The window's own notification appears with the text, as a desktop's
// notifications do: Orca presents it at once and keeps it among the
// notifications it lists (Orca+N reads them again), on every Qt the program
// builds with. (Qt 6.8's announcement event would say the text too, but
// only there, and it leaves nothing to read again.)

class QString;
class QWidget;

namespace talvero {

// Says text on behalf of window, the focus staying where it is.
void announce(QWidget& window, const QString& text);

}  // namespace talvero
