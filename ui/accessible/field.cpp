#include "accessible/field.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include "accessible/lineedittext.h"
#include "accessible/ownfocus.h"

namespace talvero {

namespace {

// A line edit as Qt describes one, with the text's attributes as one run
// over the whole text, focused only when the edit itself has the focus.
class LineEditAccessible : public QAccessibleWidget, public LineEditText {
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText), LineEditText(edit) {}
    using LineEditText::text;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        s.selectableText = true;
        return s;
    }

protected:
    [[nodiscard]] QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// A selector's text part: an editable text, never focused itself (the
// selector is, and reports the caret's moves in its stead).
class SelectorTextAccessible final : public LineEditAccessible {
public:
    using LineEditAccessible::LineEditAccessible;
};

// A single-line field, whose value a screen reader may set too.
class FieldAccessible final : public LineEditAccessible {
public:
    using LineEditAccessible::LineEditAccessible;

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
};

}  // namespace

QAccessibleInterface* fieldAccessible(QLineEdit* field) { return new FieldAccessible(field); }

QAccessibleInterface* selectorTextAccessible(QLineEdit* text) { return new SelectorTextAccessible(text); }

}  // namespace talvero
