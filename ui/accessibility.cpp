#include "accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace talvero {

namespace {

// The selector offers its text part's text as its own: a screen reader
// reads the focused combo box, not its child.
class SelectorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SelectorAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        edit()->selection(selectionIndex, startOffset, endOffset);
    }
    [[nodiscard]] int selectionCount() const override { return edit()->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override { edit()->addSelection(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override { edit()->removeSelection(selectionIndex); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        edit()->setSelection(selectionIndex, startOffset, endOffset);
    }
    [[nodiscard]] int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        return edit()->text(startOffset, endOffset);
    }
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const override {
        return edit()->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const override {
        return edit()->textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const override {
        return edit()->textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    [[nodiscard]] int characterCount() const override { return edit()->characterCount(); }
    [[nodiscard]] QRect characterRect(int offset) const override { return edit()->characterRect(offset); }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override { return edit()->offsetAtPoint(point); }
    void scrollToSubstring(int startIndex, int endIndex) override { edit()->scrollToSubstring(startIndex, endIndex); }
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return edit()->attributes(offset, startOffset, endOffset);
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
        QAccessible::State s = QAccessibleWidget::state();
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
    // Qt's own text interface of the line edit.
    [[nodiscard]] QAccessibleTextInterface* edit() const { return child(1)->textInterface(); }
};

QAccessibleInterface* selectorAccessible(const QString& className, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || !box->isEditable() || className != QLatin1String(object->metaObject()->className())) return nullptr;
    return new SelectorAccessible(box);
}

}  // namespace

void installAccessibility() {
    static const bool installed = (QAccessible::installFactory(selectorAccessible), true);
    Q_UNUSED(installed);
}

}  // namespace talvero
