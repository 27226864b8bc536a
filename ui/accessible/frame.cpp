/*
 * Describes a captioned group box to assistive technology with a membership that follows drawing
 * rather than parenting. A radio button that is a sibling of the box but lies inside its rectangle
 * counts as the box's child. frameMembers computes that list from the current widgets on every
 * call. childCount, child and indexOfChild all rely on it, so their indexes agree as long as the
 * widgets don't change between calls.
 */
#include "accessible/frame.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QGroupBox>
#include <QRadioButton>

#include "accessible/ownfocus.h"

namespace talvero {

// The frame among the radio button's siblings whose rectangle holds it.
QGroupBox* drawnAround(const QWidget* radio) {
    const QWidget* parent = radio->parentWidget();
    if (!parent) return nullptr;
    // Only direct siblings are searched, because their geometries share the parent's coordinates
    // and the rectangles compare directly. The first frame found wins.
    for (QGroupBox* frame : parent->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (frame->geometry().contains(radio->geometry())) return frame;
    }
    return nullptr;
}

namespace {

// What a frame holds for assistive technology: its child widgets, less the
// radio buttons drawn inside a frame among them, plus the radio buttons
// among its siblings that it is drawn around.
QList<QWidget*> frameMembers(const QGroupBox* frame) {
    QList<QWidget*> members;
    const auto isMember = [](const QWidget* w) { return !w->isWindow() && !qobject_cast<const QFocusFrame*>(w); };
    for (QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A radio button that is this frame's child but lies inside one of the frame's own child
        // frames belongs to that inner frame instead.
        if (isMember(w) && !(qobject_cast<QRadioButton*>(w) && drawnAround(w))) members.append(w);
    }
    if (const QWidget* parent = frame->parentWidget()) {
        for (QWidget* w : parent->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A sibling radio joins only when this frame is the first one found around it, so each
            // radio is listed under one frame.
            if (isMember(w) && drawnAround(w) == frame) members.append(w);
        }
    }
    return members;
}

class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QGroupBox* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

    [[nodiscard]] int childCount() const override { return static_cast<int>(frameMembers(frame()).size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> members = frameMembers(frame());
        return index >= 0 && index < members.size() ? QAccessible::queryAccessibleInterface(members.at(index))
                                                    : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(frameMembers(frame()).indexOf(static_cast<QWidget*>(child->object())));
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // An accessible name set on the frame wins; otherwise its visible caption names it.
        if (t == QAccessible::Name && frame()->accessibleName().isEmpty()) return frame()->title();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        return ownFocusOnly(QAccessibleWidget::state(), widget());
    }

private:
    [[nodiscard]] QGroupBox* frame() const { return static_cast<QGroupBox*>(widget()); }
};

}  // namespace

QAccessibleInterface* frameAccessible(QGroupBox* frame) { return new FrameAccessible(frame); }

}  // namespace talvero
