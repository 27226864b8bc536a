// The factory that describes the window's widgets to assistive technology
// where Qt's own description falls short: each kind of widget by its file
// in accessible/; and the window's focus changes a popup of its own makes,
// left out.
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QWindow>

#include "accessible/field.h"
#include "accessible/frame.h"
#include "accessible/list.h"
#include "accessible/ownfocus.h"
#include "accessible/radio.h"
#include "accessible/resultbox.h"
#include "accessible/selector.h"
#include "field.h"
#include "resultbox.h"

namespace talvero {

namespace {

// --- the window while a list or a menu of its own is open -----------------

// Qt tells a screen reader that the window was activated (its title is
// read) each time the focus goes to a popup of its own, a drop-down list or
// a context menu, and each time it comes back, while the window stays the
// active one all along. Those focus changes of the window are left out.
class PopupFocusFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) || !watched->isWindowType())
            return false;
        const auto* window = static_cast<QWindow*>(watched);
        return static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason &&
               (window->flags() & Qt::Popup) != Qt::Popup;
    }
};

// --- the factory --------------------------------------------------------

// Our factory is asked before Qt's own, for each class from the object's
// own up to QObject.
QAccessibleInterface* describe(const QString& className, QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QLatin1String own(object->metaObject()->className());
    // The window is known by its class's name, not by its header: the
    // window is made of the controls, and the controls use this file.
    if (className == own && widget->inherits("talvero::TForm1"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* box = qobject_cast<QComboBox*>(widget); box && box->isEditable() && className == own)
        return selectorAccessible(box);
    QWidget* parent = widget->parentWidget();
    // A combo box's line edit is described as it is made, before the combo
    // box calls it its own.
    if (className == QLatin1String("QLineEdit") && parent && qobject_cast<QComboBox*>(parent))
        return selectorTextAccessible(static_cast<QLineEdit*>(widget));
    if (auto* field = qobject_cast<Field*>(widget); field && className == own) return fieldAccessible(field);
    if (auto* box = qobject_cast<ResultBox*>(widget); box && className == own) return resultBoxAccessible(box);
    if (className == QLatin1String("QListView")) {
        // The list opens in a window of its own; the selector knows it.
        for (QWidget* w = parent; w; w = w->parentWidget()) {
            if (auto* selector = qobject_cast<QComboBox*>(w->parentWidget()); selector && selector->view() == widget)
                return listAccessible(static_cast<QListView*>(widget), selector);
        }
        return nullptr;
    }
    if (className == QLatin1String("QGroupBox")) return frameAccessible(static_cast<QGroupBox*>(widget));
    if (className == QLatin1String("QRadioButton")) return radioAccessible(static_cast<QRadioButton*>(widget));
    if (className == QLatin1String("QDialogButtonBox")) return new OwnFocusAccessible(widget, QAccessible::Grouping);
    if (className == QLatin1String("QWidget")) return new OwnFocusAccessible(widget);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed =
        (QAccessible::installFactory(describe), qApp->installEventFilter(new PopupFocusFilter(qApp)), true);
    Q_UNUSED(installed);
}

}  // namespace talvero
