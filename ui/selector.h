#pragma once

#include <QComboBox>
#include <QString>

namespace talvero {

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
//    text part's caret and selection move in it; the new text of Up, Down
//    or the wheel is told once, as a change of the selector's own text.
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
    void highlightStepped(int before, const QString& shown);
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

}  // namespace talvero
