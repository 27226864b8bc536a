// The show state Windows hands a program at its start (a shortcut set to
// "Maximised" or "Minimised", start /max, start /min): Qt shows its first
// window as a normal window whatever that state is, so the window is given
// the state just before it first appears.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <windows.h>

namespace {

Qt::WindowStates startupShowState() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if ((info.dwFlags & STARTF_USESHOWWINDOW) == 0) return Qt::WindowNoState;
    switch (info.wShowWindow) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE: return Qt::WindowMinimized;
        case SW_SHOWMAXIMIZED: return Qt::WindowMaximized;
        default: return Qt::WindowNoState;
    }
}

// Gives the first top-level widget that is shown the start-up state, then
// leaves: a later show (restoring, a dialog) is the user's.
class FirstWindowState : public QObject {
public:
    explicit FirstWindowState(Qt::WindowStates state) : QObject(QCoreApplication::instance()), state_(state) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                widget->setWindowState(widget->windowState() | state_);
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    Qt::WindowStates state_;
};

void followStartupShowState() {
    if (const Qt::WindowStates state = startupShowState(); state != Qt::WindowNoState) {
        QCoreApplication::instance()->installEventFilter(new FirstWindowState(state));
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(followStartupShowState)
