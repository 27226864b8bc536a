#pragma once
// What assistive technology (a screen reader) is told about the window and
// its controls, where Qt's own description falls short.

class QString;

namespace talvero {

// Installs, once (later calls do nothing), the descriptions that differ
// from Qt's:
//  - the window is the application's frame, titled by its caption (Qt
//    calls a plain top-level widget a filler, and "read the title" finds
//    none);
//  - an editable selector is announced by its name (its accessible name or
//    its label), its role and its text as the value (Qt names it by its
//    current text); its text part, its drop-down list and its entries are
//    its children;
//  - a radio button belongs to the captioned frame drawn around it (the
//    drive type's "Antriebsart"), not to the frame that is its parent: it
//    is that frame's child and labelled by it;
//  - exactly one object reports the keyboard focus: the focused control, or
//    the focused entry of an open list. The parts Qt reports as focused
//    along with it (a selector's text part, a result box's inner area, an
//    open list beside its entry, a button panel beside its button) do not.
void installAccessibility();

// Text as a German voice reads it right: the result lines write numbers
// with a decimal point ("33.333 step/mm"), which German speech reads as a
// thousands separator (thirty-three thousand ...). In what this returns
// every number's decimal point is a comma ("33,333"), a power of ten is
// said in words ("1,6E010" becomes "1,6 mal 10 hoch 10"), and the lines
// follow one another as sentences. What the screen (and a braille display)
// shows stays as it is.
QString spokenGerman(const QString& shown);

}  // namespace talvero
