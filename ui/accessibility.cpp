#include "accessibility.h"

#include <algorithm>
#include <utility>

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextCursor>
#include <QWindow>

#include "controls.h"
#include "leafaccessible.h"
#include "selectorvalue.h"
#include "speech.h"

namespace talvero {

namespace {

// Qt counts a widget as focused when the focus reaches it through a focus
// proxy (the text part of a selector, the inner area of a result box) or
// when it contains the focus widget's focused part; only the focus widget
// itself is.
bool isFocusWidget(const QWidget* w) { return w == QApplication::focusWidget(); }

QAccessible::State ownFocusOnly(QAccessible::State s, const QWidget* w) {
    s.focused = isFocusWidget(w);
    return s;
}

// Qt's description of a plain widget or a button panel, focused only when
// it is the focus widget.
class OwnFocusAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    [[nodiscard]] QAccessible::State state() const override {
        return ownFocusOnly(QAccessibleWidget::state(), widget());
    }
};

// --- the text of a single-line edit, as Qt describes a line edit ---------

class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit LineEditText(QLineEdit* edit) : edit_(edit) {}

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit_->hasSelectedText()) return;
        *startOffset = edit_->selectionStart();
        *endOffset = *startOffset + static_cast<int>(edit_->selectedText().size());
    }
    [[nodiscard]] int selectionCount() const override { return edit_->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) edit_->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) edit_->setSelection(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int cursorPosition() const override { return edit_->cursorPosition(); }
    void setCursorPosition(int position) override { edit_->setCursorPosition(position); }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return edit_->text().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(edit_->text().size()); }
    // Measured from the caret, which Qt places where the text is scrolled to.
    [[nodiscard]] QRect characterRect(int offset) const override {
        const QString shown = edit_->text();
        if (offset < 0 || offset > shown.size()) return {};
        const QFontMetrics metrics(edit_->font());
        const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit_->cursorPosition()));
        const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
        return {edit_->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        return edit_->cursorPositionAt(edit_->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override { edit_->setCursorPosition(startIndex); }
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit_->setText(edit_->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit_;
};

// A line edit as Qt describes one, with the text's attributes as one run
// over the whole text, focused only when the edit itself has the focus.
class LineEditAccessible : public QAccessibleWidget, public LineEditText {
public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText), LineEditText(edit) {}
    using LineEditText::text;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        s.selectableText = true;
        return s;
    }

protected:
    [[nodiscard]] QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// A selector's text part: an editable text, never focused itself (the
// selector is, and reports the caret's moves in its stead).
class SelectorTextAccessible final : public LineEditAccessible {
public:
    using LineEditAccessible::LineEditAccessible;
};

// A single-line field, whose value a screen reader may set too.
class FieldAccessible final : public LineEditAccessible {
public:
    using LineEditAccessible::LineEditAccessible;

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            edit()->setText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
};

// --- a result box's text, read in the desktop's language -----------------

// The box's text as Qt describes a plain-text box, lines as laid out,
// caret and selection as the box's, but every character read through
// spokenCharacters: the same offsets, the decimal sign of the language.
class ResultBoxAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit ResultBoxAccessible(QPlainTextEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The description says only what the line itself cannot: a power of
    // ten in words. A screen reader reads the line and then the
    // description, and every other value would be heard twice.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return spoken();
        if (t == QAccessible::Description) return powersOfTenInWords(box()->toPlainText(), speechLanguage());
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            box()->setPlainText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.selectableText = true;
        s.multiLine = true;
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        return s;
    }

    // selection and caret
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = box()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection()) return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    [[nodiscard]] int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) box()->setTextCursor(range(startOffset, endOffset));
    }
    [[nodiscard]] int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(clamped(position));
        box()->setTextCursor(cursor);
    }

    // text
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        const QString all = spoken();
        const auto size = static_cast<int>(all.size());
        if (endOffset < 0 || endOffset > size) endOffset = size;
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(box()->toPlainText().size()); }
    // Lines as the box lays them out, words and sentences as Qt finds them.
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const override {
        const auto before = boundaries(boundaries(offset, boundaryType).first - 1, boundaryType);
        return found(before.first, before.second, startOffset, endOffset);
    }
    [[nodiscard]] QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                          int* endOffset) const override {
        const int end = boundaries(offset, boundaryType).second;
        auto after = boundaries(end, boundaryType);
        // A line's end is where its line break stands: the next line starts after it.
        if (after.first < end && end < characterCount()) after = boundaries(end + 1, boundaryType);
        return found(after.first, after.second, startOffset, endOffset);
    }
    [[nodiscard]] QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const override {
        const auto at = boundaries(offset, boundaryType);
        return found(at.first, at.second, startOffset, endOffset);
    }

    // geometry
    [[nodiscard]] QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        QTextCursor cursor(box()->document());
        cursor.setPosition(offset);
        const QRect caret = box()->cursorRect(cursor);
        const QString shown = box()->toPlainText();
        const int width = box()->fontMetrics().horizontalAdvance(shown.at(offset));
        return {box()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(at)) return -1;
        return box()->cursorForPosition(at).position();
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override { setCursorPosition(startIndex); }
    // One run per line of the text (the box has one format throughout).
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const QString shown = box()->toPlainText();
        const auto size = static_cast<int>(shown.size());
        if (offset == -2) offset = cursorPosition();
        if (offset < 0 || offset > size) {
            *startOffset = *endOffset = -1;
            return {};
        }
        const auto start = offset > 0 ? shown.lastIndexOf(u'\n', offset - 1) + 1 : 0;
        const auto end = shown.indexOf(u'\n', offset);
        *startOffset = static_cast<int>(start);
        *endOffset = end < 0 ? size : static_cast<int>(end) + 1;
        return {};
    }

    // editing, on the text as shown
    void deleteText(int startOffset, int endOffset) override { range(startOffset, endOffset).removeSelectedText(); }
    void insertText(int offset, const QString& text) override { range(offset, offset).insertText(text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        range(startOffset, endOffset).insertText(text);
    }

private:
    [[nodiscard]] QPlainTextEdit* box() const { return static_cast<QPlainTextEdit*>(widget()); }
    [[nodiscard]] QString spoken() const { return spokenCharacters(box()->toPlainText(), speechLanguage()); }
    [[nodiscard]] int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    [[nodiscard]] QTextCursor range(int startOffset, int endOffset) const {
        QTextCursor cursor(box()->document());
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        return cursor;
    }
    [[nodiscard]] std::pair<int, int> boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const {
        QTextCursor cursor(box()->document());
        cursor.setPosition(clamped(offset));
        const auto found = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
        return {found.first, found.second};
    }
    [[nodiscard]] QString found(int start, int end, int* startOffset, int* endOffset) const {
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }
};

// --- the selector's drop-down list and its entries ------------------------

// An entry of an open or closed list: selected when it is the selector's
// entry, focused only while the open list has the focus on it.
class ListEntryAccessible : public LeafAccessible {
public:
    ListEntryAccessible(QListView* view, int row) : view_(view), row_(row) {}

    [[nodiscard]] bool isValid() const override { return view_ && row_ < view_->model()->rowCount(); }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return view_->model()->index(row_, view_->modelColumn()).data().toString();
    }
    [[nodiscard]] QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view_->visualRect(index());
        return {view_->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = view_->selectionModel()->isSelected(index());
        s.focused = view_->hasFocus() && view_->currentIndex() == index();
        s.invisible = !view_->isVisible();
        return s;
    }

private:
    [[nodiscard]] QModelIndex index() const { return view_->model()->index(row_, view_->modelColumn()); }

    QPointer<QListView> view_;
    int row_;
};

// The list: its entries as children, each made once; focused only while
// the focus is on it and on none of its entries.
class ListAccessible : public QAccessibleWidget {
public:
    ListAccessible(QListView* view, QComboBox* selector)
        : QAccessibleWidget(view, QAccessible::List), selector_(selector) {}
    ~ListAccessible() override {
        for (const QAccessible::Id id : std::as_const(entries_)) QAccessible::deleteAccessibleInterface(id);
    }

    // The selector's child, as the selector says, not the child of the
    // window it opens in: a screen reader going back from the list to the
    // selector then finds itself where it was, and names no frame again.
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return selector_ ? QAccessible::queryAccessibleInterface(selector_.data()) : QAccessibleWidget::parent();
    }
    [[nodiscard]] int childCount() const override { return view()->model()->rowCount(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (entries_.size() <= index) {
            auto* entry = new ListEntryAccessible(view(), static_cast<int>(entries_.size()));
            entries_.append(QAccessible::registerAccessibleInterface(entry));
        }
        return QAccessible::accessibleInterface(entries_.at(index));
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < entries_.size(); ++i) {
            if (QAccessible::accessibleInterface(entries_.at(i)) == child) return i;
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        return view()->hasFocus() && view()->currentIndex().isValid() ? child(view()->currentIndex().row()) : nullptr;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = view()->hasFocus() && !view()->currentIndex().isValid();
        return s;
    }

private:
    [[nodiscard]] QListView* view() const { return static_cast<QListView*>(widget()); }

    QPointer<QComboBox> selector_;
    mutable QList<QAccessible::Id> entries_;
};

// --- the selector ------------------------------------------------------

// The selector offers its text part's text as its own: a screen reader
// reads the focused combo box, not its child. The text is its value too
// where the value is read from an attribute (SelectorValue).
class SelectorAccessible : public QAccessibleWidget, public LineEditText {
public:
    explicit SelectorAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox), LineEditText(box->lineEdit()), value_(box) {}
    using LineEditText::text;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (void* told = value_.interfaceCast(t)) return told;
        return QAccessibleWidget::interface_cast(t);
    }

    // The drop-down list and the text part, as Qt has them.
    [[nodiscard]] int childCount() const override { return 2; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1) return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == box()->view()) return 0;
        if (child->object() == box()->lineEdit()) return 1;
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edit = box()->lineEdit();
        return edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))) ? child(1) : nullptr;
    }
    // The selector hands its focus to the text part.
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return child(1); }

    // The name is the widget's (its accessible name, else its label's
    // caption); the text is the value.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->lineEdit()->text();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = ownFocusOnly(QAccessibleWidget::state(), widget());
        s.editable = true;
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    [[nodiscard]] QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction()) return;
        if (box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    [[nodiscard]] QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    SelectorValue value_;
};

// --- frames and radio buttons ------------------------------------------

// The frame among the radio button's siblings whose rectangle holds it.
QGroupBox* drawnAround(const QWidget* radio) {
    const QWidget* parent = radio->parentWidget();
    if (!parent) return nullptr;
    for (QGroupBox* frame : parent->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (frame->geometry().contains(radio->geometry())) return frame;
    }
    return nullptr;
}

// What a frame holds for assistive technology: its child widgets, less the
// radio buttons drawn inside a frame among them, plus the radio buttons
// among its siblings that it is drawn around.
QList<QWidget*> frameMembers(const QGroupBox* frame) {
    QList<QWidget*> members;
    const auto isMember = [](const QWidget* w) { return !w->isWindow() && !qobject_cast<const QFocusFrame*>(w); };
    for (QWidget* w : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (isMember(w) && !(qobject_cast<QRadioButton*>(w) && drawnAround(w))) members.append(w);
    }
    if (const QWidget* parent = frame->parentWidget()) {
        for (QWidget* w : parent->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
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
        if (t == QAccessible::Name && frame()->accessibleName().isEmpty()) return frame()->title();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        return ownFocusOnly(QAccessibleWidget::state(), widget());
    }

private:
    [[nodiscard]] QGroupBox* frame() const { return static_cast<QGroupBox*>(widget()); }
};

// A radio button: checkable, checked as it is, a child of the frame drawn
// around it and labelled by that frame.
class RadioAccessible : public QAccessibleWidget {
public:
    explicit RadioAccessible(QRadioButton* radio) : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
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
        if (QGroupBox* frame = drawnAround(radio())) return QAccessible::queryAccessibleInterface(frame);
        return QAccessibleWidget::parent();
    }
    [[nodiscard]] QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QGroupBox* frame = drawnAround(radio());
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related;
        if (frame && (match & QAccessible::Label))
            related.append({QAccessible::queryAccessibleInterface(frame), QAccessible::Label});
        for (const auto& relation : QAccessibleWidget::relations(match)) {
            // Qt names the parent frame as its label.
            if (!(frame && relation.second == QAccessible::Label)) related.append(relation);
        }
        return related;
    }

    [[nodiscard]] QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            radio()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    [[nodiscard]] QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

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
        return new SelectorAccessible(box);
    QWidget* parent = widget->parentWidget();
    // A combo box's line edit is described as it is made, before the combo
    // box calls it its own.
    if (className == QLatin1String("QLineEdit") && parent && qobject_cast<QComboBox*>(parent))
        return new SelectorTextAccessible(static_cast<QLineEdit*>(widget));
    if (auto* field = qobject_cast<Field*>(widget); field && className == own) return new FieldAccessible(field);
    if (auto* box = qobject_cast<ResultBox*>(widget); box && className == own) return new ResultBoxAccessible(box);
    if (className == QLatin1String("QListView")) {
        // The list opens in a window of its own; the selector knows it.
        for (QWidget* w = parent; w; w = w->parentWidget()) {
            if (auto* selector = qobject_cast<QComboBox*>(w->parentWidget()); selector && selector->view() == widget)
                return new ListAccessible(static_cast<QListView*>(widget), selector);
        }
        return nullptr;
    }
    if (className == QLatin1String("QGroupBox")) return new FrameAccessible(static_cast<QGroupBox*>(widget));
    if (className == QLatin1String("QRadioButton")) return new RadioAccessible(static_cast<QRadioButton*>(widget));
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
