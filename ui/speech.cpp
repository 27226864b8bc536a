#include "speech.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace talvero {

QLocale speechLanguage() {
    const QLocale desktop;
    const QStringList languages = desktop.uiLanguages();
    return languages.isEmpty() ? desktop : QLocale(languages.first());
}

namespace {

// The language's decimal sign where it is one character, else the point.
QChar decimalSign(const QLocale& language) {
    const QString sign = language.decimalPoint();
    return sign.size() == 1 ? sign.at(0) : QChar(u'.');
}

// How a language says "times ten to the power": the words before the
// exponent. English words where the language is not among them.
QString timesTenToThe(const QLocale& language) {
    switch (language.language()) {
        case QLocale::German: return QStringLiteral("mal 10 hoch");
        default: return QStringLiteral("times ten to the");
    }
}

// A number's power of ten as the result lines write it: "1.6E010".
const QRegularExpression& powerOfTen() {
    static const QRegularExpression exponentForm(QStringLiteral("(\\d)E(-?)0*(\\d+)"));
    return exponentForm;
}

// The lines with the language's decimal sign and every power of ten in its
// words, as sentences; with onlyPowersOfTen, only the lines that hold one.
QString sentences(const QString& shown, const QLocale& language, bool onlyPowersOfTen) {
    const QString words = QStringLiteral("\\1 ") + timesTenToThe(language) + QStringLiteral(" \\2\\3");
    QStringList said;
    for (QString line : shown.split(u'\n', Qt::SkipEmptyParts)) {
        if (onlyPowersOfTen && !line.contains(powerOfTen())) continue;
        line = spokenCharacters(line, language);
        line.replace(powerOfTen(), words);
        said.append(line);
    }
    return said.join(QStringLiteral(". "));
}

}  // namespace

QString spokenCharacters(const QString& shown, const QLocale& language) {
    static const QRegularExpression decimalPoint(QStringLiteral("(?<=\\d)\\.(?=\\d)"));
    const QChar sign = decimalSign(language);
    if (sign == u'.') return shown;
    QString spoken = shown;
    return spoken.replace(decimalPoint, QString(sign));
}

QString spokenText(const QString& shown, const QLocale& language) { return sentences(shown, language, false); }

QString powersOfTenInWords(const QString& shown, const QLocale& language) { return sentences(shown, language, true); }

}  // namespace talvero
