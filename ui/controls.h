#pragma once
// The control kinds of Talvero's window, on top of Qt's widgets, so that
// they behave as the program relies on rather than as Qt happens to.
//
// Common to all: setting a text, an index or a checked state from code
// emits none of the signals that the window's handlers listen to; those
// fire only for what the user does.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

class QMimeData;

namespace talvero {

// Arrow keys on a button: focus moves to the previous (Left, Up) or next
// (Right, Down) control of the same parent in tab order, wrapping, whether
// that control is a tab stop or not. Returns true when the key was such an
// arrow.
bool moveFocusByArrow(QWidget* from, int key);

// Editable drop-down selector with auto-completion as the user types.
//  - A typed character that makes the text the beginning of an entry
//    (ignoring case; the first such entry) selects that entry: the text
//    becomes the typed characters in the user's case plus the rest of the
//    entry, and that rest is highlighted so the next keystroke replaces it.
//  - Any other edit (typing that matches no entry, Backspace, Delete, paste,
//    cut) is applied as is. The text takes any length.
//  - The selection index is QComboBox's own currentIndex(): always the entry
//    the text names (ignoring case), or -1 when it names none, so it never
//    points at an entry the text does not show, for the window's code and
//    for assistive technology alike. The list selects that entry (none for
//    -1), open or closed, however it opened or closed; only the open list
//    has a current row, so a closed one reports no focused entry.
//  - changed() fires for every change the user makes to the text and when
//    the user picks another entry (from the list, with Up/Down, or with the
//    wheel while focused); not when a keystroke completes to the entry
//    already selected, nor for setSelectionIndex() or setText().
//  - With the list open, keystrokes still go into the text (the list keeps
//    Up, Down, Page Up/Down, Enter, Esc and F4); Tab closes the list and
//    moves on.
//  - Focus from the keyboard or at start highlights the whole text; a click
//    places the caret. Without the focus it ignores the mouse wheel.
//  - Up, Down or the wheel on the closed selector choose the previous or
//    next entry and highlight its text, so that typing replaces it; so does
//    a pick from the open list, once the list has closed.
//  - For a screen reader the selector itself is the focused object and its
//    text part's caret and selection move in it.
//  - Its drop-down button is slim: every entry is readable at the designed
//    width (41 px for "32x").
class Selector : public QComboBox {
    Q_OBJECT
public:
    explicit Selector(QWidget* parent = nullptr);

    // Shows the entry (or empties the text for -1). Silent; the same index
    // again does nothing at all, whatever case the text is in. (QComboBox's
    // setCurrentIndex would rewrite the text to the entry's case.)
    void setSelectionIndex(int index);
    [[nodiscard]] QString text() const;
    void setText(const QString& text);  // silent

    void showPopup() override;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool completeTyped(const QString& typed);
    void userEdited();
    void selectKeepingText(int index);
    void restoreSelection(int cursor, int selectionStart, int selectionLength);
    void highlightStepped(int before);
    void highlightInList();
    void userPicked();
    [[nodiscard]] int entryNamed(const QString& text) const;

    // While it counts above 0 the text part's caret and selection are not
    // told as the selector's.
    struct Quiet {
        explicit Quiet(int& count, bool on = true) : count_(count), on_(on) { count_ += on_ ? 1 : 0; }
        ~Quiet() { count_ -= on_ ? 1 : 0; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        int& count_;
        bool on_;
    };
    int quiet_ = 0;

    bool listFiltered_ = false;
    bool focusedBefore_ = false;
    bool qtMoved_ = false;  // Qt moved the index itself since the user's last input
};

// Single-line text field. Of a paste or a drop that holds a line break
// only the text before the first break goes in (CR, LF, CRLF or a Unicode
// line or paragraph separator), as in the single-line fields the window
// was designed with; Qt would keep the rest, unseen. The selectors' text
// parts follow the same rule.
class Field : public QLineEdit {
    Q_OBJECT
public:
    explicit Field(QWidget* parent = nullptr);
};

// Makes a line edit keep only the first line of what is pasted or dropped
// into it (the rule of Field).
void keepFirstPastedLine(QLineEdit* edit);

// Radio button, exclusive with the other radio buttons of its parent.
// It is a tab stop exactly while it is checked; clicking the checked one
// changes nothing.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

protected:
    // The whole designed rectangle reacts, not only the caption.
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Push button: Enter and Space click it while it has the focus; it is never
// a default button, so Enter elsewhere presses nothing.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Multi-line result box: editable, long lines wrap, no scroll bars, Tab
// moves on. It holds plain lines: Enter, with Shift, Ctrl or from the
// keypad, starts a new line, and pasted line separators become line breaks.
// For a screen reader its text has the decimal sign of the desktop's
// language (spokenCharacters), its description is its lines as a voice of
// that language reads them right (spokenText), and the lines the program
// adds leave the caret at the start, so that Tab into the box reads them
// first line first.
class ResultBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResultBox(QWidget* parent = nullptr);
    // Appends one line, followed by a line break.
    void addLine(const QString& line);
    // Its name and lines, to be announced, in the desktop's language:
    // "GRBL-Parameter: 33,333 step/mm" in German.
    [[nodiscard]] QString spokenContents() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void describe();
};

// Captioned frame (group box). Never a tab stop and not focused by a
// click; arrow keys on a neighbouring button reach it as a control of its
// parent, and then it keeps the focus itself instead of handing it to a child.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talvero
