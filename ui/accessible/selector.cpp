#include "accessible/selector.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "accessible/lineedittext.h"
#include "accessible/ownfocus.h"
#include "accessible/selectorvalue.h"

namespace talvero {

namespace {

// The selector offers its text part's text as its own: a screen reader
// reads the focused combo box, not its child. The text is its value too
// where the value is read from an attribute (SelectorValue).
class SelectorAccessible : public QAccessibleWidget, public LineEditText {
public:
    explicit SelectorAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox), LineEditText(box->lineEdit()), value_(box) {}
    using LineEditText::text;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (void* told = value_.interfaceCast(t)) return told;
        return QAccessibleWidget::interface_cast(t);
    }

    // The drop-down list and the text part, as Qt has them.
    [[nodiscard]] int childCount() const override { return 2; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1) return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view()) return 0;
        if (child->object() == box()->lineEdit()) return 1;
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edit = box()->lineEdit();
        return edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))) ? child(1) : nullptr;
    }
    // The selector hands its focus to the text part.
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return child(1); }

    // The name is the widget's (its accessible name, else its label's
    // caption); the text is the value.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->lineEdit()->text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.editable = true;
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    [[nodiscard]] QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction()) return;
        if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    [[nodiscard]] QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    SelectorValue value_;
};

}  // namespace

QAccessibleInterface* selectorAccessible(QComboBox* box) { return new SelectorAccessible(box); }

}  // namespace talvero
