#pragma once
// A single-line field and a selector's text part, as line edits.

class QAccessibleInterface;
class QLineEdit;

namespace talvero {

// A field: its text as one run of attributes, its value settable.
QAccessibleInterface* fieldAccessible(QLineEdit* field);

// A selector's text part: an editable text, never focused itself (the
// selector is, and reports the caret's moves in its stead).
QAccessibleInterface* selectorTextAccessible(QLineEdit* text);

}  // namespace talvero
