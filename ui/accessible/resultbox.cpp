/*
 * Exposes a plain-text result box through Qt's text and editable-text interfaces, so that a screen
 * reader hears every character through spokenCharacters while offsets, caret, selection and layout
 * come from the box's own document. Reads of text ranges and of the Value go through spoken(),
 * whereas character counts, geometry and edits use the box's plain text, so both must keep the
 * same length for offsets to line up. Boundary queries go through boundaries(), which clamps the
 * offset and asks Qt's helper; found() then reports that range with its spoken text.
 */
#include "accessible/resultbox.h"

#include <algorithm>
#include <utility>

#include <QAccessibleWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "accessible/ownfocus.h"
#include "speech.h"

namespace talvero {

namespace {

// The box's text as Qt describes a plain-text box, lines as laid out,
// caret and selection as the box's, but every character read through
// spokenCharacters: the same offsets, the decimal sign of the language.
class ResultBoxAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit ResultBoxAccessible(QPlainTextEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The static casts give each base interface's own address, which differs under multiple
        // inheritance.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The description says only what the line itself cannot: a power of
    // ten in words. A screen reader reads the line and then the
    // description, and every other value would be heard twice.
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // The Value is the spoken text, not the raw text the box holds.
        if (t == QAccessible::Value) return spoken();
        if (t == QAccessible::Description) return powersOfTenInWords(box()->toPlainText(), speechLanguage());
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            // The given text is stored as it stands; nothing converts it back from its spoken
            // form.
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
        // Only selection 0 exists; any other index, or no selection, leaves both offsets at zero.
        if (selectionIndex != 0 || !cursor.hasSelection()) return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    [[nodiscard]] int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    // The box keeps a single selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // Both ends are clamped by range; a start after the end gives a backward selection
        // anchored at the start.
        if (selectionIndex == 0) box()->setTextCursor(range(startOffset, endOffset));
    }
    [[nodiscard]] int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = box()->textCursor();
        // An out-of-range position is pulled into the text: 99 in a ten-character text becomes 10.
        cursor.setPosition(clamped(position));
        box()->setTextCursor(cursor);
    }

    // text
    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        const QString all = spoken();
        const auto size = static_cast<int>(all.size());
        // A negative end means the end of the text: text(3, -1) on ten characters gives mid(3, 7).
        if (endOffset < 0 || endOffset > size) endOffset = size;
        // A start past the end becomes the end, giving an empty string.
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    // Counted on the plain text; the spoken text is assumed to have the same length.
    [[nodiscard]] int characterCount() const override { return static_cast<int>(box()->toPlainText().size()); }
    // Lines as the box lays them out, words and sentences as Qt finds them.
    [[nodiscard]] QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const override {
        // Takes the unit at offset, steps one character before its start and takes the unit there;
        // at offset 0 the step gives -1, which clamps to 0, so the first unit is returned again.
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
        // The end offset has no character, so it gets an empty rectangle like any other offset
        // outside the text.
        if (offset < 0 || offset >= characterCount()) return {};
        QTextCursor cursor(box()->document());
        cursor.setPosition(offset);
        const QRect caret = box()->cursorRect(cursor);
        const QString shown = box()->toPlainText();
        // The width comes from the character as shown, not as spoken.
        const int width = box()->fontMetrics().horizontalAdvance(shown.at(offset));
        return {box()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        const QPoint at = box()->viewport()->mapFromGlobal(point);
        // Points outside the visible area give -1.
        if (!box()->viewport()->rect().contains(at)) return -1;
        return box()->cursorForPosition(at).position();
    }
    // Only the start is used: the caret is moved there.
    void scrollToSubstring(int startIndex, int /*endIndex*/) override { setCursorPosition(startIndex); }
    // One run per line of the text (the box has one format throughout).
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const QString shown = box()->toPlainText();
        const auto size = static_cast<int>(shown.size());
        // An offset of -2 stands for the caret.
        if (offset == -2) offset = cursorPosition();
        if (offset < 0 || offset > size) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // In "ab\ncd", offset 4 gives start 3 and end 5; offset 1 gives start 0 and end 3, the run
        // taking in its line break.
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
        // Inserting over a selected range replaces it.
        range(startOffset, endOffset).insertText(text);
    }

private:
    [[nodiscard]] QPlainTextEdit* box() const { return static_cast<QPlainTextEdit*>(widget()); }
    [[nodiscard]] QString spoken() const { return spokenCharacters(box()->toPlainText(), speechLanguage()); }
    [[nodiscard]] int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    [[nodiscard]] QTextCursor range(int startOffset, int endOffset) const {
        QTextCursor cursor(box()->document());
        cursor.setPosition(clamped(startOffset));
        // The anchor stays at the start and the position moves to the end, so the range spans
        // both.
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        return cursor;
    }
    [[nodiscard]] std::pair<int, int> boundaries(int offset, QAccessible::TextBoundaryType boundaryType) const {
        QTextCursor cursor(box()->document());
        cursor.setPosition(clamped(offset));
        // Qt's helper finds the word, sentence or line around the cursor in the document as laid
        // out.
        const auto found = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
        return {found.first, found.second};
    }
    [[nodiscard]] QString found(int start, int end, int* startOffset, int* endOffset) const {
        *startOffset = start;
        *endOffset = end;
        // The text comes from the spoken form, over the same offsets.
        return text(start, end);
    }
};

}  // namespace

QAccessibleInterface* resultBoxAccessible(QPlainTextEdit* box) { return new ResultBoxAccessible(box); }

}  // namespace talvero
