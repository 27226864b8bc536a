#pragma once
// What assistive technology (a screen reader) is told about the window and
// its controls, where Qt's own description falls short.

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
//  - a single-line field's text is one run of attributes from its first
//    character to its last (Qt reports runs that end where they start, and
//    a screen reader then reads the line one character short);
//  - a result box's text is read with the decimal sign of the desktop's
//    language (spokenCharacters), while the screen, the clipboard and drag
//    and drop keep the text as shown; its description holds only what
//    that text cannot say, a power of ten in words (powersOfTenInWords),
//    so that each value is heard once;
//  - exactly one object reports the keyboard focus: the focused control, or
//    the focused entry of an open list. The parts Qt reports as focused
//    along with it (a selector's text part, a result box's inner area, an
//    open list beside its entry, a button panel beside its button) do not.
void installAccessibility();

}  // namespace talvero
