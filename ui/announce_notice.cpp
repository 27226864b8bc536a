// Before Qt 6.8, which has no announcement event: a notification of the
// window's own, which appears anew with each text. A notification appearing
// is what a desktop's notifications are to a screen reader, which presents
// it at once without moving the focus (Orca speaks it and keeps it among
// the notifications it lists). It exists for assistive technology only: the
// widget behind it is never shown, so nothing is drawn, clicked or focused.

#include <QAccessibleWidget>
#include <QWidget>

#include "announce.h"

namespace talvero {

namespace {

class Notice : public QWidget {
public:
    explicit Notice(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Notice"));
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    QString text;
    bool appeared = false;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return notice()->text;
        return {};
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !notice()->appeared;
        return s;
    }

private:
    [[nodiscard]] Notice* notice() const { return static_cast<Notice*>(widget()); }
};

QAccessibleInterface* noticeAccessible(const QString& /*className*/, QObject* object) {
    auto* notice = dynamic_cast<Notice*>(object);
    return notice ? new NoticeAccessible(notice) : nullptr;
}

Notice* noticeOf(QWidget& window) {
    for (QObject* child : window.children()) {
        if (auto* notice = dynamic_cast<Notice*>(child)) return notice;
    }
    static const bool installed = (QAccessible::installFactory(noticeAccessible), true);
    Q_UNUSED(installed);
    return new Notice(&window);
}

}  // namespace

void announce(QWidget& window, const QString& text) {
    Notice* notice = noticeOf(window);
    if (notice->appeared) {
        notice->appeared = false;
        QAccessibleEvent gone(notice, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&gone);
    }
    notice->text = text;
    notice->appeared = true;
    QAccessibleEvent appears(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appears);
}

}  // namespace talvero
