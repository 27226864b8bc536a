#pragma once
// Telling a screen reader what just happened without moving the focus: the
// results a calculation wrote into the boxes, which the user pressing
// "Rechnen" or a preset does not see.
//
// How depends on the Qt the program is built with, chosen in
// CMakeLists.txt: Qt 6.8 and later send an announcement
// (announce_event.cpp); before it, a notification that Orca presents, and
// keeps in its list of notifications, stands in (announce_notice.cpp).

class QString;
class QWidget;

namespace talvero {

// Says text politely, after whatever the screen reader is saying, on behalf
// of window.
void announce(QWidget& window, const QString& text);

}  // namespace talvero
