#pragma once
// A result box: its text read in the desktop's language.

class QAccessibleInterface;
class QPlainTextEdit;

namespace talvero {

QAccessibleInterface* resultBoxAccessible(QPlainTextEdit* box);

}  // namespace talvero
