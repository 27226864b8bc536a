#pragma once
// The accessible object of a part of a widget that is no widget itself (an
// entry of a drop-down list, the text of a notification): it has no
// children and no object of its own, takes no text, and lies in its
// parent's window. What it is (name, role, state, place) is the subclass's.

#include <QAccessible>

namespace talvero {

class LeafAccessible : public QAccessibleInterface {
public:
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
};

}  // namespace talvero
