// The window's notification: it exists for assistive technology only. The
// widget behind it is never shown, so nothing is drawn, clicked or focused.
// Its accessible object appears each time there is something to say, its
// text in a label of its own, where screen readers read a notification's
// content (Orca 43 speaks only such labels, newer ones the name too).

#include "announce.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include "accessible/leaf.h"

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

QAccessible::State appearedState(const Notice* notice) {
    QAccessible::State s;
    s.invisible = !notice || !notice->appeared;
    return s;
}

// The notification's text.
class NoticeTextAccessible : public LeafAccessible {
public:
    explicit NoticeTextAccessible(Notice* notice) : notice_(notice) {}

    [[nodiscard]] bool isValid() const override { return notice_; }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(notice_.data());
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && notice_ ? notice_->text : QString();
    }
    [[nodiscard]] QRect rect() const override { return {}; }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StaticText; }
    [[nodiscard]] QAccessible::State state() const override { return appearedState(notice_); }

private:
    QPointer<Notice> notice_;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification),
          text_(QAccessible::registerAccessibleInterface(new NoticeTextAccessible(notice))) {}
    ~NoticeAccessible() override { QAccessible::deleteAccessibleInterface(text_); }

    [[nodiscard]] int childCount() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::accessibleInterface(text_) : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        return child == QAccessible::accessibleInterface(text_) ? 0 : -1;
    }
    [[nodiscard]] QString text(QAccessible::Text /*t*/) const override { return {}; }
    [[nodiscard]] QAccessible::State state() const override { return appearedState(static_cast<Notice*>(widget())); }

private:
    QAccessible::Id text_;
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
    // The label's new text told as such: a screen reader that keeps what
    // it read of an object (Orca 48 through AT-SPI's cache) would read the
    // last announcement again.
    if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(notice)->child(0)) {
        QAccessibleEvent renamed(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    notice->appeared = true;
    QAccessibleEvent appears(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appears);
}

}  // namespace talvero
