#include "selector.h"

#include <algorithm>
#include <limits>

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemDelegate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "designedstyle.h"
#include "field.h"

namespace talvero {

namespace {

// A field holds text of any length: Qt's default limit would cut a paste at
// 32,767 characters and turn an input that must fail into a result.
constexpr int kUnlimitedLength = std::numeric_limits<int>::max();

// The open list shows one line of the font per entry, as the designed lists
// do (13 px at 8 pt); some styles pad each row by a focus margin.
class ListRowDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QItemDelegate::sizeHint(option, index).width(), option.fontMetrics.height()};
    }
};

}  // namespace

Selector::Selector(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // ours completes per keystroke instead
    // Not WheelFocus: a wheel turned while the mouse passes must not take
    // the focus and then change the entry.
    setFocusPolicy(Qt::StrongFocus);
    setStyle(designedStyle());
    lineEdit()->setStyle(designedStyle());  // its text part too: a theme's field picture ignores the palette
    setItemDelegate(new ListRowDelegate(this));
    lineEdit()->setMaxLength(kUnlimitedLength);
    keepFirstPastedLine(lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, &Selector::userEdited);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        qtMoved_ = true;
        highlightInList();
    });
    connect(this, &QComboBox::activated, this, &Selector::userPicked);
    // The text part's caret and selection, told as the selector's: the
    // selector is what a screen reader follows. Not while the focus arrives
    // (the screen reader reads the text and its highlight with the focus,
    // and Qt has told the text part's highlight already) nor while Up, Down
    // or the wheel step to another entry (the selector tells the new text
    // itself, highlightStepped).
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this](int /*from*/, int to) {
        if (!QAccessible::isActive() || !hasFocus() || quiet_ > 0) return;
        QAccessibleTextCursorEvent event(this, to);
        QAccessible::updateAccessibility(&event);
    });
    connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] {
        if (!QAccessible::isActive() || !hasFocus() || quiet_ > 0) return;
        QLineEdit* edit = lineEdit();
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        QAccessibleTextSelectionEvent event(this, start, start + static_cast<int>(edit->selectedText().size()));
        event.setCursorPosition(edit->cursorPosition());
        QAccessible::updateAccessibility(&event);
    });
}

QString Selector::text() const { return lineEdit()->text(); }

void Selector::setText(const QString& text) {
    {
        const QSignalBlocker blocker(this);
        lineEdit()->setText(text);
    }
    selectKeepingText(entryNamed(text));
}

void Selector::setSelectionIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == currentIndex()) return;
    {
        const QSignalBlocker blocker(this);
        QComboBox::setCurrentIndex(index);  // shows the entry, or empties the text for -1
    }
    highlightInList();
}

int Selector::entryNamed(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Moves QComboBox's index (and with it the open list's highlight) to the
// entry the text names, without touching what the text part shows: Qt
// would replace the text by the entry's, or empty it for -1.
void Selector::selectKeepingText(int index) {
    if (currentIndex() == index) return;
    QLineEdit* edit = lineEdit();
    const QString shown = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = static_cast<int>(edit->selectedText().size());
    {
        const QSignalBlocker blocker(this);
        QComboBox::setCurrentIndex(index);
        edit->setText(shown);
        restoreSelection(cursor, selectionStart, selectionLength);
    }
    highlightInList();
}

// The list selects the selected entry, or none, open or closed. Only the
// open list has a current row: assistive technology reports the current row
// as focused, and a closed list must not take the focus from the text part.
void Selector::highlightInList() {
    QItemSelectionModel* selection = view()->selectionModel();
    const QModelIndex entry = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (view()->isVisible() && entry.isValid()) {
        selection->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // Through the view, so that its focus does not make the first row
    // current either.
    if (view()->isVisible() || view()->currentIndex().isValid()) view()->setCurrentIndex(QModelIndex());
    if (entry.isValid()) {
        selection->select(entry, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clear();
    }
}

void Selector::restoreSelection(int cursor, int selectionStart, int selectionLength) {
    QLineEdit* edit = lineEdit();
    if (selectionLength == 0) {
        edit->setCursorPosition(cursor);
    } else if (cursor == selectionStart) {
        edit->setSelection(selectionStart + selectionLength, -selectionLength);
    } else {
        edit->setSelection(selectionStart, selectionLength);
    }
}

void Selector::showPopup() {
    qtMoved_ = false;
    if (!listFiltered_) {
        view()->installEventFilter(this);  // before the list's own handling
        listFiltered_ = true;
    }
    // Qt hands the focus to the list, and the text part drops its
    // highlight, which the next keystroke would replace.
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = static_cast<int>(edit->selectedText().size());
    QComboBox::showPopup();
    highlightInList();
    restoreSelection(cursor, selectionStart, selectionLength);
}

// Keys pressed while the list is open: the list keeps what moves in it or
// closes it; everything else is typing into the text part.
bool Selector::eventFilter(QObject* watched, QEvent* event) {
    // However the list closed (Esc, Tab, a click outside), it goes back to
    // the selected entry; later, since a pick by Enter reads the current row
    // after the list is hidden.
    if (watched == view() && event->type() == QEvent::Hide) {
        QMetaObject::invokeMethod(this, &Selector::highlightInList, Qt::QueuedConnection);
    }
    if (watched != view() || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)) {
        return QComboBox::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The list picks its highlighted entry; with none highlighted
            // (the text names no entry) Enter just closes it.
            if (event->type() == QEvent::ShortcutOverride && !view()->currentIndex().isValid()) {
                hidePopup();
                return true;
            }
            return false;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
        case Qt::Key_F4: return false;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (event->type() != QEvent::KeyPress) return false;
            hidePopup();
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        default: break;
    }
    if (event->type() != QEvent::KeyPress) return false;
    keyPressEvent(key);
    return true;
}

void Selector::focusInEvent(QFocusEvent* event) {
    const Quiet quiet(quiet_);
    QComboBox::focusInEvent(event);
    const bool first = !focusedBefore_;
    focusedBefore_ = true;
    switch (event->reason()) {
        case Qt::MouseFocusReason:  // the click places the caret
        case Qt::PopupFocusReason:  // back from the own list
            return;
        case Qt::ActiveWindowFocusReason:
            // Back to the window: the text keeps the selection it had. The
            // start focus arrives this way too.
            if (!first) return;
            break;
        default: break;
    }
    lineEdit()->selectAll();
}

void Selector::keyPressEvent(QKeyEvent* event) {
    qtMoved_ = false;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->ignore();  // the window has no default or cancel button
            return;
        default: break;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                           std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    if (printable && completeTyped(typed)) {
        event->accept();
        return;
    }
    // Everything else is the line edit's (a change arrives as textEdited),
    // or Qt's stepping through the entries with Up and Down (activated).
    const int before = currentIndex();
    const QString shown = text();
    const bool stepping = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const Quiet quiet(quiet_, stepping && !view()->isVisible());
    QComboBox::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: highlightStepped(before, shown); break;
        default: break;
    }
}

void Selector::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    qtMoved_ = false;
    const int before = currentIndex();
    const QString shown = text();
    const Quiet quiet(quiet_);
    QComboBox::wheelEvent(event);  // steps through the entries (activated)
    highlightStepped(before, shown);
}

// Qt shows the entry stepped to with the caret after it; the next key would
// add to it. The new text is told as the selector's own, once: Qt tells it
// as its text part's, which a screen reader that follows the focused object
// (Orca 48) passes over, and the list's selection changes, which it may
// take for repeats and drop.
void Selector::highlightStepped(int before, const QString& shown) {
    if (currentIndex() == before || view()->isVisible()) return;
    lineEdit()->selectAll();
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(this, 0, shown, text());
    QAccessible::updateAccessibility(&event);
}

bool Selector::completeTyped(const QString& typed) {
    QLineEdit* edit = lineEdit();
    QString wouldBe = edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    wouldBe.replace(start, static_cast<int>(edit->selectedText().size()), typed);

    int entry = -1;
    for (int i = 0; i < count() && entry < 0; ++i) {
        if (itemText(i).startsWith(wouldBe, Qt::CaseInsensitive)) entry = i;
    }
    if (entry < 0) return false;

    const int before = currentIndex();
    {
        const QSignalBlocker blocker(this);
        QComboBox::setCurrentIndex(entry);
        const QString completed = wouldBe + itemText(entry).mid(wouldBe.size());
        edit->setText(completed);
        edit->setSelection(static_cast<int>(wouldBe.size()), static_cast<int>(completed.size() - wouldBe.size()));
    }
    highlightInList();
    if (entry != before) emit changed();
    return true;
}

void Selector::userEdited() {
    selectKeepingText(entryNamed(text()));
    emit changed();
}

// Qt reports every pick from the list, by Up/Down or by the wheel, also of
// the entry already selected; only another entry is a change. The picked
// entry's text is highlighted, so that the next key replaces it (Qt leaves
// the caret after it).
void Selector::userPicked() {
    if (!view()->isVisible()) {
        const Quiet quiet(quiet_);  // the screen reader has read the entry with the focus back
        lineEdit()->selectAll();
    }
    if (qtMoved_) emit changed();
    qtMoved_ = false;
}

}  // namespace talvero
