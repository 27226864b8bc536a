#pragma once
// What assistive technology (a screen reader) is told about the window and
// its controls, where Qt's own description falls short.

class QLocale;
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
//  - a single-line field's text is one run of attributes from its first
//    character to its last (Qt reports runs that end where they start, and
//    a screen reader then reads the line one character short);
//  - a result box's text is read with the decimal sign of the desktop's
//    language (spokenCharacters), while the screen, the clipboard and drag
//    and drop keep the text as shown;
//  - exactly one object reports the keyboard focus: the focused control, or
//    the focused entry of an open list. The parts Qt reports as focused
//    along with it (a selector's text part, a result box's inner area, an
//    open list beside its entry, a button panel beside its button) do not.
void installAccessibility();

// The language the desktop speaks in, as a screen reader's voice reads
// numbers in it: the first of the user's interface languages.
QLocale speechLanguage();

// Text as a voice of language reads it right: the result lines write
// numbers with a decimal point ("33.333 step/mm"), which German speech
// reads as a thousands separator (thirty-three thousand ...). In what this
// returns every number's decimal point is the language's decimal sign
// (German "33,333", English "33.333"), a power of ten is said in the
// language's words (German "1,6E010" becomes "1,6 mal 10 hoch 10",
// English "1.6 times ten to the 10"), and the lines follow one another as
// sentences. What the screen (and a braille display) shows stays as it is.
QString spokenText(const QString& shown, const QLocale& language);

// The text character for character as that language writes its numbers:
// every decimal point between two digits becomes the language's decimal
// sign ("1600.000" becomes "1600,000" in German, "1.6E020" "1,6E020"),
// nothing else changes, and every offset into the text stays the same.
// What a screen reader reads of a result box by line, word and character.
QString spokenCharacters(const QString& shown, const QLocale& language);

}  // namespace talvero
