#include "radiobutton.h"

#include <QKeyEvent>

#include "arrowfocus.h"

namespace talvero {

namespace {

// A radio button is a tab stop exactly while it is checked.
void applyTabStopRule(QWidget* parent) {
    for (QObject* child : parent->children()) {
        if (auto* radio = qobject_cast<RadioButton*>(child)) {
            radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

}  // namespace

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(true);  // exclusive among the radio buttons of the same parent
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this,
            [this](bool checked) { setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
}

bool RadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void RadioButton::focusInEvent(QFocusEvent* event) {
    // Qt makes the focused button of an exclusive group its tab stop, even
    // an unchecked one reached by the arrows; here the checked one stays it.
    QRadioButton::focusInEvent(event);
    if (parentWidget()) applyTabStopRule(parentWidget());
}

void RadioButton::keyPressEvent(QKeyEvent* event) {
    // Qt would move among the group and check the target; here the arrows
    // only move the focus.
    if (moveFocusByArrow(this, event->key())) return;
    QRadioButton::keyPressEvent(event);
}

}  // namespace talvero
