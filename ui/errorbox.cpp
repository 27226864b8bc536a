#include "errorbox.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleWidget>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "axis.h"
#include "designedstyle.h"

namespace talvero {

namespace {

constexpr int kMargin = 2;             // around the text, inside the view
constexpr int kColumnCharacters = 80;  // the widest text column, in average characters

// Assistive technology reads the message as the box's static text.
class MessageAccessible : public QAccessibleWidget {
public:
    explicit MessageAccessible(MessageView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<MessageView*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The box is an alert, as the platform's message boxes are, and modal
// while it waits for OK: a screen reader then says that it is an error
// message, not just a window.
class BoxAccessible : public QAccessibleWidget {
public:
    explicit BoxAccessible(ErrorBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = widget()->isModal();
        return s;
    }
};

QAccessibleInterface* errorBoxAccessible(const QString& className, QObject* object) {
    if (auto* view = qobject_cast<MessageView*>(object);
        view && className == QLatin1String(MessageView::staticMetaObject.className())) {
        return new MessageAccessible(view);
    }
    if (auto* box = qobject_cast<ErrorBox*>(object);
        box && className == QLatin1String(ErrorBox::staticMetaObject.className())) {
        return new BoxAccessible(box);
    }
    return nullptr;
}

// Before the first box or view is made: Qt describes a widget as soon as
// it is made, and keeps the description.
QWidget* describedBox(QWidget* owner) {
    static const bool installed = (QAccessible::installFactory(errorBoxAccessible), true);
    Q_UNUSED(installed);
    return owner;
}

}  // namespace

QString applicationTitle(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    if (const auto dot = name.indexOf(u'.'); dot >= 0) name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

// --- MessageView ------------------------------------------------------------

MessageView::MessageView(const QString& text, QWidget* parent)
    : QAbstractScrollArea(describedBox(parent)), text_(text) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines are measured character by character; kerning would make the
    // drawn line a little wider than the measured one.
    QFont unkerned = font();
    unkerned.setKerning(false);
    setFont(unkerned);
    setFocusPolicy(Qt::StrongFocus);
}

int MessageView::linePitch() const { return std::max(fontMetrics().height(), fontMetrics().lineSpacing()); }

int MessageView::textWidth() const { return viewport()->width() - 2 * kMargin; }

QSize MessageView::sizeFor(int maxTextWidth) {
    const int widest = wrap(maxTextWidth);
    return {widest + 2 * kMargin + 2 * frameWidth(),
            static_cast<int>(lines_.size()) * linePitch() + 2 * kMargin + 2 * frameWidth()};
}

QStringList MessageView::lines() const {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines_.size()));
    for (const Line& line : lines_) shown.append(text_.mid(line.start, line.length));
    return shown;
}

// The advance of the character at index (a surrogate pair counts as one),
// cached per UTF-16 unit: a long message repeats few characters.
qreal MessageView::advance(const QFontMetricsF& metrics, int index, int* length) {
    const QChar c = text_[index];
    if (c.isHighSurrogate() && index + 1 < text_.size() && text_[index + 1].isLowSurrogate()) {
        *length = 2;
        return metrics.horizontalAdvance(text_.mid(index, 2));
    }
    *length = 1;
    if (advances_.empty()) advances_.assign(0x10000, -1.0F);
    float& cached = advances_[c.unicode()];
    if (cached < 0) cached = static_cast<float>(std::max(metrics.horizontalAdvance(c), 0.0));
    return cached;
}

int MessageView::wrap(int width) {
    width = std::max(width, 1);
    lines_.clear();
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    const auto size = static_cast<int>(text_.size());
    int start = 0;
    qreal x = 0;       // width of the line so far
    int breakAt = -1;  // where the line may break: after the last blank
    qreal xAtBreak = 0;
    const auto endLine = [&](int end, qreal lineWidth) {
        lines_.push_back({start, end - start});
        widest = std::max(widest, std::min(lineWidth, qreal(width)));
        start = end;
        breakAt = -1;
    };
    for (int i = 0; i < size;) {
        if (text_[i] == u'\n') {
            endLine(i, x);
            start = ++i;  // the line feed itself is not shown
            x = 0;
            continue;
        }
        int length = 0;
        const qreal w = advance(metrics, i, &length);
        if (text_[i] == u' ') {  // blanks may stand out beyond the edge
            x += w;
            i += length;
            breakAt = i;
            xAtBreak = x;
            continue;
        }
        if (x + w > width && i > start && breakAt > start) {
            endLine(breakAt, xAtBreak);
            x -= xAtBreak;
        }
        if (x + w > width && i > start) {  // a word longer than a line
            endLine(i, x);
            x = 0;
        }
        x += w;
        i += length;
    }
    endLine(size, x);
    wrappedAt_ = width;
    widestWrapped_ = static_cast<int>(std::ceil(widest));
    updateScrollRange();
    viewport()->update();
    return widestWrapped_;
}

void MessageView::updateScrollRange() {
    const int visible = std::max(1, (viewport()->height() - 2 * kMargin) / linePitch());
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, static_cast<int>(lines_.size()) - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
}

void MessageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Any width from the widest line up to the width wrapped at gives the
    // same lines.
    const int width = std::max(textWidth(), 1);
    if (width < widestWrapped_ || width > wrappedAt_) {
        wrap(width);
    } else {
        updateScrollRange();
    }
}

void MessageView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::WindowText));
    const int pitch = linePitch();
    const int ascent = fontMetrics().ascent();
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    for (std::size_t row = first; row < lines_.size(); ++row) {
        const int top = kMargin + static_cast<int>(row - first) * pitch;
        if (top + pitch > viewport()->height() - kMargin && row > first) break;  // whole lines only
        const Line& line = lines_[row];
        painter.drawText(QPoint(kMargin, top + ascent), text_.mid(line.start, line.length));
    }
}

// --- ErrorBox ---------------------------------------------------------------

ErrorBox::ErrorBox(const QString& text, const QString& title, QWidget* owner)
    : QDialog(describedBox(owner)), message_(new MessageView(text, this)) {
    setWindowTitle(title);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(iconSize, iconSize));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(message_, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setStyle(designedStyle());  // its outline stands out in a dark palette too
    ok->setDefault(true);
    ok->setFocus();
    fitIntoScreen();
}

const QString& ErrorBox::text() const { return message_->text(); }

void ErrorBox::fitIntoScreen() {
    QWidget* ownerWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    QSize available = screen->availableGeometry().size();
    // The window manager frames the box as it frames its owner.
    if (ownerWindow && ownerWindow->isVisible()) available -= ownerWindow->frameGeometry().size() - ownerWindow->size();

    // What the box needs around the text view: measured with a view taller
    // than the icon, so the view alone sets the height of its row.
    const QSize probe(200, 200);
    message_->setFixedSize(probe);
    layout()->activate();
    const QSize around = layout()->totalSizeHint() - probe;
    const int maxWidth = available.width() - around.width();
    const int maxHeight = available.height() - around.height();
    const int margins = 2 * kMargin + 2 * message_->frameWidth();

    int textWidth = std::min(kColumnCharacters * message_->fontMetrics().averageCharWidth(), maxWidth - margins);
    QSize view = message_->sizeFor(textWidth);
    if (view.height() > maxHeight) {  // too long: the view scrolls
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, message_);
        textWidth = std::min(textWidth, maxWidth - margins - bar);
        // Whole lines only, so that no line shows cut in half.
        const int pitch = message_->linePitch();
        const int rows = std::max(1, (maxHeight - margins) / pitch);
        view = QSize(message_->sizeFor(textWidth).width() + bar, margins + rows * pitch);
        message_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    message_->setFixedSize(view);
    layout()->activate();
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(message_->text());
        return;
    }
    QDialog::keyPressEvent(event);
}

void showErrorBox(QWidget* owner, const std::string& message) {
    QWidget* window = owner ? owner->window() : nullptr;
    const QPointer<QWidget> focused = window ? window->focusWidget() : nullptr;
    {
        ErrorBox box(QString::fromStdString(errorBoxText(message)),
                     applicationTitle(QCoreApplication::applicationFilePath()), owner);
        box.exec();
    }
    // The owner's window takes the keyboard back, the focus where it was. A
    // window manager does that itself; without one (a kiosk, a machine's
    // panel) the keyboard would go to the root window, and no key would
    // reach the program any more.
    if (!window || !window->isVisible()) return;
    window->activateWindow();
    if (focused && focused->window() == window && window->focusWidget() != focused)
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace talvero
