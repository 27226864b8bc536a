// The speech form of the result lines: the desktop's language, its
// decimal sign, a power of ten in its words, every offset kept.

#include "speech.h"

#include <QLocale>
#include <QtTest>

class SpeechTest : public QObject {
    Q_OBJECT

private slots:
    // The first of the desktop's interface languages.
    void speechLanguageIsTheDesktops_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("decimalSign");
        QTest::newRow("German") << "de_DE" << int(QLocale::German) << ",";
        QTest::newRow("Austrian German") << "de_AT" << int(QLocale::German) << ",";
        QTest::newRow("English") << "en_US" << int(QLocale::English) << ".";
        QTest::newRow("French") << "fr_FR" << int(QLocale::French) << ",";
    }
    void speechLanguageIsTheDesktops() {
        QFETCH(QString, desktop);
        const QLocale before;
        QLocale::setDefault(QLocale(desktop));
        const QLocale language = talvero::speechLanguage();
        QLocale::setDefault(before);
        QTEST(int(language.language()), "language");
        QTEST(language.decimalPoint(), "decimalSign");
    }

    // For speech the result lines' numbers take the decimal sign of the
    // desktop's language; a power of ten is said in that language's words.
    void spokenTextReadsNumbersRight_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        // clang-format off
        QTest::newRow("GRBL line") << "de_DE" << "33.333 step/mm\n" << "33,333 step/mm";
        QTest::newRow("EstlCAM lines") << "de_DE" << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"
                                       << "Steps/Umdrehung: 1600,000. mm/Umdrehung: 48,000";
        QTest::newRow("negative, below one") << "de_DE" << "-1280.000 step/mm\nmm/Umdrehung: 0.250\n"
                                             << "-1280,000 step/mm. mm/Umdrehung: 0,250";
        QTest::newRow("power of ten") << "de_DE" << "1.6E010 step/mm\n" << "1,6 mal 10 hoch 10 step/mm";
        QTest::newRow("power of ten, no decimals") << "de_DE" << "mm/Umdrehung: 1E100\n" << "mm/Umdrehung: 1 mal 10 hoch 100";
        QTest::newRow("negative power of ten") << "de_DE" << "-1.6E010 step/mm\n" << "-1,6 mal 10 hoch 10 step/mm";
        QTest::newRow("no number") << "de_DE" << "abc. def\n\nxyz" << "abc. def. xyz";
        QTest::newRow("empty") << "de_DE" << "" << "";
        QTest::newRow("Austrian German") << "de_AT" << "33.333 step/mm\n" << "33,333 step/mm";
        QTest::newRow("English GRBL line") << "en_US" << "33.333 step/mm\n" << "33.333 step/mm";
        QTest::newRow("English EstlCAM lines") << "en_GB" << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"
                                               << "Steps/Umdrehung: 1600.000. mm/Umdrehung: 48.000";
        QTest::newRow("English negative") << "en_US" << "-1280.000 step/mm\n" << "-1280.000 step/mm";
        QTest::newRow("English power of ten") << "en_US" << "1.6E020 step/mm\n" << "1.6 times ten to the 20 step/mm";
        QTest::newRow("French comma, English words") << "fr_FR" << "1.6E020 step/mm\n" << "1,6 times ten to the 20 step/mm";
        QTest::newRow("C locale") << "C" << "48.000\n" << "48.000";
        // clang-format on
    }
    void spokenTextReadsNumbersRight() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QTEST(talvero::spokenText(shown, QLocale(language)), "spoken");
    }

    // What a result box's description says: the lines its text read by
    // line cannot say well, those with a power of ten, in words; nothing
    // where no line holds one.
    void powersOfTenInWords_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        // clang-format off
        QTest::newRow("no power of ten") << "de_DE" << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n" << "";
        QTest::newRow("GRBL line") << "de_DE" << "1.6E010 step/mm\n" << "1,6 mal 10 hoch 10 step/mm";
        QTest::newRow("second line only") << "de_DE" << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 1E100\n"
                                          << "mm/Umdrehung: 1 mal 10 hoch 100";
        QTest::newRow("both lines") << "de_DE" << "Steps/Umdrehung: 1.6E015\nmm/Umdrehung: 1E011\n"
                                    << "Steps/Umdrehung: 1,6 mal 10 hoch 15. mm/Umdrehung: 1 mal 10 hoch 11";
        QTest::newRow("negative") << "de_DE" << "-1.6E010 step/mm\n" << "-1,6 mal 10 hoch 10 step/mm";
        QTest::newRow("English") << "en_US" << "1.6E020 step/mm\n" << "1.6 times ten to the 20 step/mm";
        QTest::newRow("empty") << "de_DE" << "" << "";
        // clang-format on
    }
    void powersOfTenInWords() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QTEST(talvero::powersOfTenInWords(shown, QLocale(language)), "spoken");
    }

    // What a screen reader reads of a result box by line, word and
    // character: the text with the language's decimal sign, offset for
    // offset.
    void spokenCharactersKeepEveryOffset_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("spoken");
        // clang-format off
        QTest::newRow("German") << "de_DE" << "Steps/Umdrehung: 1600.000\n" << "Steps/Umdrehung: 1600,000\n";
        QTest::newRow("German power of ten") << "de_DE" << "1.6E020 step/mm\n" << "1,6E020 step/mm\n";
        QTest::newRow("German negative") << "de_DE" << "-1280.000 step/mm\n" << "-1280,000 step/mm\n";
        QTest::newRow("digits on both sides only") << "de_DE" << "a.b 1. .5 1.2.3" << "a.b 1. .5 1,2,3";
        QTest::newRow("English") << "en_US" << "1600.000\n48.000" << "1600.000\n48.000";
        QTest::newRow("English power of ten") << "en_US" << "1.6E020 step/mm\n" << "1.6E020 step/mm\n";
        // clang-format on
    }
    void spokenCharactersKeepEveryOffset() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        const QString spoken = talvero::spokenCharacters(shown, QLocale(language));
        QTEST(spoken, "spoken");
        QCOMPARE(spoken.size(), shown.size());
    }
};

QTEST_GUILESS_MAIN(SpeechTest)
#include "speech_test.moc"
