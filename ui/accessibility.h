#pragma once
// What assistive technology (a screen reader) is told about the window's
// controls, where Qt's own description falls short.

namespace talvero {

// Editable selectors are announced by their name (their accessible name or
// their label), their role and their text as the value. Qt on Linux names
// an editable combo box by its current text, so its role and purpose go
// unsaid. Installs once; later calls do nothing.
void installAccessibility();

}  // namespace talvero
