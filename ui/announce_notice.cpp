// Before Qt 6.8, which has no announcement event: a notification inside the
// window, shown anew with each text. A notification appearing is what a
// desktop's notifications are to a screen reader, which presents it at
// once without moving the focus (Orca speaks it and keeps it among the
// notifications it lists). It has no size, so it is never drawn, takes no
// click and no focus.

#include <QAccessibleWidget>
#include <QWidget>

#include "announce.h"

namespace talvero {

namespace {

class Notice : public QWidget {
public:
    explicit Notice(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Notice"));
        setGeometry(0, 0, 0, 0);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString text;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<Notice*>(widget())->text;
        return {};
    }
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
    notice->hide();
    notice->text = text;
    notice->show();
}

QString announcedBy(const QAccessibleEvent& event) {
    if (event.type() != QAccessible::ObjectShow) return {};
    if (const auto* notice = dynamic_cast<const Notice*>(event.object())) return notice->text;
    return {};
}

}  // namespace talvero
