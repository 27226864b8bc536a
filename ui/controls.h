#pragma once
// The control kinds of Talvero's window, on top of Qt's widgets, so that
// they behave as the program relies on rather than as Qt happens to.
//
// Common to all: setting a text, an index or a checked state from code
// emits none of the signals that the window's handlers listen to; those
// fire only for what the user does.

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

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
//    cut) is applied as is.
//  - itemIndex() is the entry the text names (ignoring case), or -1 when the
//    text names none: it can never point at an entry the text does not show.
//  - changed() fires for every change the user makes and when the user picks
//    another entry from the list; not when a keystroke completes to the entry
//    already selected, nor for setItemIndex() or setText().
class Selector : public QComboBox {
    Q_OBJECT
public:
    explicit Selector(QWidget* parent = nullptr);

    // The selection index. These hide QComboBox's own, whose index goes
    // stale when the user types; the form description sets the start entry
    // through setCurrentIndex too.
    [[nodiscard]] int currentIndex() const { return index_; }
    // Shows the entry (or empties the text for -1). Silent; the same index
    // again does nothing at all.
    void setCurrentIndex(int index);
    [[nodiscard]] QString text() const;
    void setText(const QString& text);  // silent

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool completeTyped(const QString& typed);
    void userEdited();
    void syncListIndex();
    void userPicked(int index);
    [[nodiscard]] int entryNamed(const QString& text) const;

    int index_ = -1;
};

// Radio button, exclusive with the other radio buttons of its parent.
// It is a tab stop exactly while it is checked; clicking the checked one
// changes nothing.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit RadioButton(QWidget* parent = nullptr);

protected:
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

// Multi-line result box: editable, long lines wrap, no scroll bars, Enter
// starts a new line, Tab moves on.
class ResultBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ResultBox(QWidget* parent = nullptr);
    // Appends one line, followed by a line break.
    void addLine(const QString& line);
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
