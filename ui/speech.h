#pragma once
// Numbers as a screen reader's voice reads them right. The result lines
// write numbers with a decimal point ("33.333 step/mm"), which German
// speech reads as a thousands separator (thirty-three thousand ...); what
// a listener hears takes the decimal sign of the language the desktop
// speaks, and a power of ten in its words. What the screen (and a braille
// display) shows stays as it is.

class QLocale;
class QString;

namespace talvero {

// The language the desktop speaks in, as a screen reader's voice reads
// numbers in it: the first of the user's interface languages.
QLocale speechLanguage();

// Text as a voice of language reads it right: every number's decimal
// point is the language's decimal sign (German "33,333", English
// "33.333"), a power of ten is said in the language's words (German
// "1,6E010" becomes "1,6 mal 10 hoch 10", English "1.6 times ten to the
// 10"), and the lines follow one another as sentences.
QString spokenText(const QString& shown, const QLocale& language);

// The lines of shown that hold a power of ten, as spokenText reads them
// ("1,6 mal 10 hoch 10 step/mm"); empty where no line holds one. What a
// screen reader reading a result box's text by line (spokenCharacters)
// cannot say well: its voice reads "1,6E010" letter by letter.
QString powersOfTenInWords(const QString& shown, const QLocale& language);

// The text character for character as that language writes its numbers:
// every decimal point between two digits becomes the language's decimal
// sign ("1600.000" becomes "1600,000" in German, "1.6E020" "1,6E020"),
// nothing else changes, and every offset into the text stays the same.
// What a screen reader reads of a result box by line, word and character.
QString spokenCharacters(const QString& shown, const QLocale& language);

}  // namespace talvero
