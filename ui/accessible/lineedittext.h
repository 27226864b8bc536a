/*
 * Forwards every text and editable-text query to the line edit it points to and keeps no state
 * besides that pointer. Each answer therefore reflects the edit's current text, selection and
 * caret. Offsets are character positions in the edit's text, and only one selection, index 0, is
 * ever reported or changed.
 */
#pragma once
// The text of a single-line edit, as Qt describes a line edit, but with
// the text's attributes as one run over the whole text: for a field and
// for a selector's text, which share it.

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>

namespace talvero {

class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit LineEditText(QLineEdit* edit) : edit_(edit) {}

    // Both offsets are zeroed first, so a caller asking for a missing selection gets 0 to 0. The
    // end is the start plus the selected length: start 2 with "34" selected gives 2 to 4.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit_->hasSelectedText()) return;
        *startOffset = edit_->selectionStart();
        *endOffset = *startOffset + static_cast<int>(edit_->selectedText().size());
    }
    [[nodiscard]] int selectionCount() const override { return edit_->hasSelectedText() ? 1 : 0; }
    // There is only one selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) edit_->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // QLineEdit::setSelection takes a start and a length, hence end minus start.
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
        // offset may equal the text's length, the place after the last character; that place gets
        // a zero width.
        if (offset < 0 || offset > shown.size()) return {};
        const QFontMetrics metrics(edit_->font());
        const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret rectangle already includes the scrolling, so x is shifted from the caret by
        // the width of the text between the caret and offset. With the caret centre at 50, the
        // caret at 3 and offset 5, x is 50 plus the width of characters 3 and 4.
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(edit_->cursorPosition()));
        const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
        return {edit_->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override {
        return edit_->cursorPositionAt(edit_->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override { edit_->setCursorPosition(startIndex); }
    // Reports a single run without attributes from 0 to the character count, whatever offset is
    // asked.
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // The whole text is replaced through setText; deleteText arrives here with empty text and
    // insertText with an empty range.
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit_->setText(edit_->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* edit_;
};

}  // namespace talvero
