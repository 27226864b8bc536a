/*
 * Enter or Return clicks the focused button, arrow keys move the focus through moveFocusByArrow,
 * and any other key goes to QPushButton's own handling.
 */
#include "pushbutton.h"

#include <QKeyEvent>

#include "arrowfocus.h"

namespace talvero {

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    // Qt's handler clicks on Enter only for auto-default buttons, which the constructor turns off,
    // so both Enter keys click the button here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    if (moveFocusByArrow(this, event->key())) return;
    QPushButton::keyPressEvent(event);
}

}  // namespace talvero
