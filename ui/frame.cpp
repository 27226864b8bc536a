#include "frame.h"

#include <QKeyEvent>

#include "arrowfocus.h"

namespace talvero {

// Qt leaves a NoFocus widget out of the tab order that the form sets, so a
// frame is created click-focusable, takes its place in the tab order, and
// gives up focus by Tab and click when it is first polished.
Frame::Frame(QWidget* parent) : QGroupBox(parent) { setFocusPolicy(Qt::ClickFocus); }

bool Frame::event(QEvent* event) {
    if (event->type() == QEvent::Polish) setFocusPolicy(Qt::NoFocus);
    return QGroupBox::event(event);
}

void Frame::focusInEvent(QFocusEvent* event) {
    // Not QGroupBox's: that one passes the focus on to its first child.
    event->accept();
    update();
}

void Frame::keyPressEvent(QKeyEvent* event) {
    // Keys that a child left unhandled pass through here too: only the
    // frame's own focus moves by arrow.
    if (hasFocus() && moveFocusByArrow(this, event->key())) return;
    QGroupBox::keyPressEvent(event);
}

}  // namespace talvero
