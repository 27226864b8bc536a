#pragma once

#include <QPlainTextEdit>
#include <QString>

class QMimeData;

namespace talvero {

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
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talvero
