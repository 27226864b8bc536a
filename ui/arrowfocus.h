#pragma once
// How the arrow keys move the focus from a button or a frame.

class QWidget;

namespace talvero {

// Arrow keys on a button: focus moves to the previous (Left, Up) or next
// (Right, Down) control of the same parent in tab order, wrapping, whether
// that control is a tab stop or not. Returns true when the key was such an
// arrow.
bool moveFocusByArrow(QWidget* from, int key);

}  // namespace talvero
