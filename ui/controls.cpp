#include "controls.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextCursor>

bool moveFocusByArrow(QWidget* from, int key) {
    bool forward = false;
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up: break;
        case Qt::Key_Right:
        case Qt::Key_Down: forward = true; break;
        default: return false;
    }
    // The focus chain is the tab order of the whole window, frames included,
    // and it is circular; labels are in it but are not controls.
    QWidget* const parent = from->parentWidget();
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->parentWidget() == parent && !qobject_cast<QLabel*>(w) && w->isVisible() && w->isEnabled()) {
            // Reached from the keyboard: an edit field selects its whole text.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return true;
}

// --- Selector -------------------------------------------------------------

Selector::Selector(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // ours completes per keystroke instead
    connect(lineEdit(), &QLineEdit::textEdited, this, &Selector::userEdited);
    connect(this, &QComboBox::activated, this, &Selector::userPicked);
}

QString Selector::text() const { return lineEdit()->text(); }

void Selector::setText(const QString& text) {
    {
        const QSignalBlocker blocker(this);
        lineEdit()->setText(text);
    }
    index_ = entryNamed(text);
    syncListIndex();
}

void Selector::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == index_) return;
    const QSignalBlocker blocker(this);
    if (index >= 0) QComboBox::setCurrentIndex(index);
    lineEdit()->setText(index >= 0 ? itemText(index) : QString());
    index_ = index;
}

int Selector::entryNamed(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Keeps the list's own index on our entry, so that the drop-down list and the
// arrow keys start from it, without touching what the text shows. (With no
// entry the list keeps its last one: Qt would empty the text for -1.)
void Selector::syncListIndex() {
    if (index_ < 0 || QComboBox::currentIndex() == index_) return;
    QLineEdit* edit = lineEdit();
    const QString shown = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blocker(this);
    QComboBox::setCurrentIndex(index_);
    edit->setText(shown);
    edit->setCursorPosition(cursor);
}

void Selector::keyPressEvent(QKeyEvent* event) {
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
    // Everything else is the line edit's; a change arrives as textEdited.
    QComboBox::keyPressEvent(event);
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

    const int before = index_;
    {
        const QSignalBlocker blocker(this);
        QComboBox::setCurrentIndex(entry);
        const QString completed = wouldBe + itemText(entry).mid(wouldBe.size());
        edit->setText(completed);
        edit->setSelection(static_cast<int>(wouldBe.size()), static_cast<int>(completed.size() - wouldBe.size()));
    }
    index_ = entry;
    if (entry != before) emit changed();
    return true;
}

void Selector::userEdited() {
    index_ = entryNamed(text());
    syncListIndex();
    emit changed();
}

void Selector::userPicked(int index) {
    const int before = index_;
    index_ = index;
    if (index != before) emit changed();
}

// --- RadioButton ----------------------------------------------------------

RadioButton::RadioButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(true);  // exclusive among the radio buttons of the same parent
    const auto tabStopWhileChecked = [this](bool checked) {
        setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    tabStopWhileChecked(isChecked());
    connect(this, &QAbstractButton::toggled, this, tabStopWhileChecked);
}

void RadioButton::keyPressEvent(QKeyEvent* event) {
    // Qt would move among the group and check the target; here the arrows
    // only move the focus.
    if (moveFocusByArrow(this, event->key())) return;
    QRadioButton::keyPressEvent(event);
}

// --- PushButton -----------------------------------------------------------

PushButton::PushButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    if (moveFocusByArrow(this, event->key())) return;
    QPushButton::keyPressEvent(event);
}

// --- ResultBox ------------------------------------------------------------

ResultBox::ResultBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void ResultBox::addLine(const QString& line) {
    const QString current = toPlainText();
    QString added = line + u'\n';
    if (!current.isEmpty() && !current.endsWith(u'\n')) added.prepend(u'\n');
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(added);
}

// --- Frame ----------------------------------------------------------------

// Qt leaves a NoFocus widget out of the tab order that the form sets, so a
// frame is created click-focusable, takes its place in the tab order, and
// gives up focus by Tab and click when it is first polished.
Frame::Frame(QWidget* parent) : QGroupBox(parent) { setFocusPolicy(Qt::ClickFocus); }

bool Frame::event(QEvent* event) {
    if (event->type() == QEvent::Polish) setFocusPolicy(Qt::NoFocus);
    return QGroupBox::event(event);
}

void Frame::focusInEvent(QFocusEvent* event) {
    // Not QGroupBox's: that one passes the focus on to its first child.
    event->accept();
    update();
}

void Frame::keyPressEvent(QKeyEvent* event) {
    // Keys that a child left unhandled pass through here too: only the
    // frame's own focus moves by arrow.
    if (hasFocus() && moveFocusByArrow(this, event->key())) return;
    QGroupBox::keyPressEvent(event);
}
