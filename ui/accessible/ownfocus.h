#pragma once
// Focus as assistive technology is told of it: only the focus widget
// itself is focused.

#include <QAccessibleWidget>
#include <QApplication>

namespace talvero {

// Qt counts a widget as focused when the focus reaches it through a focus
// proxy (the text part of a selector, the inner area of a result box) or
// when it contains the focus widget's focused part; only the focus widget
// itself is.
inline bool isFocusWidget(const QWidget* w) { return w == QApplication::focusWidget(); }

inline QAccessible::State ownFocusOnly(QAccessible::State s, const QWidget* w) {
    s.focused = isFocusWidget(w);
    return s;
}

// Qt's description of a plain widget or a button panel, focused only when
// it is the focus widget.
class OwnFocusAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    [[nodiscard]] QAccessible::State state() const override {
        return ownFocusOnly(QAccessibleWidget::state(), widget());
    }
};

}  // namespace talvero
