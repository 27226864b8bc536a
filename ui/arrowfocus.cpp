#include "arrowfocus.h"

#include <QLabel>
#include <QWidget>

namespace talvero {

bool moveFocusByArrow(QWidget* from, int key) {
    bool forward = false;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up: break;
        case Qt::Key_Right:
        case Qt::Key_Down: forward = true; break;
        default: return false;
    }
    // The focus chain is the tab order of the whole window, frames included,
    // and it is circular; labels are in it but are not controls.
    QWidget* const parent = from->parentWidget();
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->parentWidget() == parent && !qobject_cast<QLabel*>(w) && w->isVisible() && w->isEnabled()) {
            // Reached from the keyboard: an edit field selects its whole text.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

}  // namespace talvero
