#pragma once

#include <QLineEdit>

namespace talvero {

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

}  // namespace talvero
