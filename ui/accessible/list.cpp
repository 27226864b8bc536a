#include "accessible/list.h"

#include <utility>

#include <QAccessibleWidget>
#include <QComboBox>
#include <QListView>
#include <QPointer>

#include "accessible/leaf.h"

namespace talvero {

namespace {

// An entry of an open or closed list: selected when it is the selector's
// entry, focused only while the open list has the focus on it.
class ListEntryAccessible : public LeafAccessible {
public:
    ListEntryAccessible(QListView* view, int row) : view_(view), row_(row) {}

    [[nodiscard]] bool isValid() const override { return view_ && row_ < view_->model()->rowCount(); }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return view_->model()->index(row_, view_->modelColumn()).data().toString();
    }
    [[nodiscard]] QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(index());
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = view_->selectionModel()->isSelected(index());
        s.focused = view_->hasFocus() && view_->currentIndex() == index();
        s.invisible = !view_->isVisible();
        return s;
    }

private:
    [[nodiscard]] QModelIndex index() const { return view_->model()->index(row_, view_->modelColumn()); }

    QPointer<QListView> view_;
    int row_;
};

// The list: its entries as children, each made once; focused only while
// the focus is on it and on none of its entries.
class ListAccessible : public QAccessibleWidget {
public:
    ListAccessible(QListView* view, QComboBox* selector)
        : QAccessibleWidget(view, QAccessible::List), selector_(selector) {}
    ~ListAccessible() override {
        for (const QAccessible::Id id : std::as_const(entries_)) QAccessible::deleteAccessibleInterface(id);
    }

    // The selector's child, as the selector says, not the child of the
    // window it opens in: a screen reader going back from the list to the
    // selector then finds itself where it was, and names no frame again.
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return selector_ ? QAccessible::queryAccessibleInterface(selector_.data()) : QAccessibleWidget::parent();
    }
    [[nodiscard]] int childCount() const override { return view()->model()->rowCount(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (entries_.size() <= index) {
            auto* entry = new ListEntryAccessible(view(), static_cast<int>(entries_.size()));
            entries_.append(QAccessible::registerAccessibleInterface(entry));
        }
        return QAccessible::accessibleInterface(entries_.at(index));
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < entries_.size(); ++i) {
            if (QAccessible::accessibleInterface(entries_.at(i)) == child) return i;
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() && view()->currentIndex().isValid() ? child(view()->currentIndex().row()) : nullptr;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = view()->hasFocus() && !view()->currentIndex().isValid();
        return s;
    }

private:
    [[nodiscard]] QListView* view() const { return static_cast<QListView*>(widget()); }

    QPointer<QComboBox> selector_;
    mutable QList<QAccessible::Id> entries_;
};

}  // namespace

QAccessibleInterface* listAccessible(QListView* view, QComboBox* selector) {
    return new ListAccessible(view, selector);
}

}  // namespace talvero
