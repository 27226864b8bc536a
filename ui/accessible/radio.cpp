/*
 * Describes a radio button to assistive technology as a checkable button whose accessible parent
 * and label are the group frame that drawnAround finds, and falls back to Qt's own parent and
 * relations when there is none. Focus is reported only when the button is the focus widget itself.
 * The toggle and press actions both click the button, so it changes as a user's click would change
 * it.
 */
#include "accessible/radio.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QRadioButton>

#include "accessible/frame.h"
#include "accessible/ownfocus.h"

namespace talvero {

namespace {

// A radio button: checkable, checked as it is, a child of the frame drawn
// around it and labelled by that frame.
class RadioAccessible : public QAccessibleWidget {
public:
    explicit RadioAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // With no accessible name set, the button's own caption serves as its name.
        if (t == QAccessible::Name && radio()->accessibleName().isEmpty()) return radio()->text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.checkable = true;
        s.checked = radio()->isChecked();
        return s;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        // The frame stands in as parent so the button is read inside its group; without a frame
        // Qt's parent is kept.
        if (QGroupBox* frame = drawnAround(radio())) return QAccessible::queryAccessibleInterface(frame);
        return QAccessibleWidget::parent();
    }
    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QGroupBox* frame = drawnAround(radio());
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        // The frame leads the list, and Qt's label relations are dropped below only when a frame
        // was found, so the frame is listed once.
        if (frame && (match & QAccessible::Label))
            related.append({QAccessible::queryAccessibleInterface(frame), QAccessible::Label});
        for (const auto& relation : QAccessibleWidget::relations(match)) {
            // Qt names the parent frame as its label.
            if (!(frame && relation.second == QAccessible::Label)) related.append(relation);
        }
        return related;
    }

    [[nodiscard]] QStringList actionNames() const override {
        // Toggle comes first, ahead of the actions Qt offers.
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            // click() goes through the button's own handling and signals, as a mouse click would.
            radio()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    [[nodiscard]] QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

}  // namespace

QAccessibleInterface* radioAccessible(QRadioButton* radio) { return new RadioAccessible(radio); }

}  // namespace talvero
