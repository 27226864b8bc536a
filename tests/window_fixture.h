#pragma once
// The window tests' fixture: a fresh window for every test, its controls
// by name, keys pressed where the focus is, and the start of each test
// program, which skips where the host lacks the designed font or Qt's
// German texts.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include "Unit1.h"
#include "accessibility.h"
#include "controls.h"
#include "errorbox.h"
#include "formfont.h"
#include "options.h"
#include "translation.h"
#include "window_helpers.h"

using talvero::applicationTitle;
using talvero::layOutForFont;
using talvero::PushButton;
using talvero::RadioButton;
using talvero::ResultBox;
using talvero::Selector;
using talvero::TForm1;

class WindowFixture : public QObject {
    Q_OBJECT

protected:
    TForm1* form = nullptr;

    template <typename T>
    T* control(const char* name) const {
        auto* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    Selector* selector(const char* name) const { return control<Selector>(name); }
    RadioButton* radio(const char* name) const { return control<RadioButton>(name); }
    PushButton* button(const char* name) const { return control<PushButton>(name); }
    ResultBox* memo(const char* name) const { return control<ResultBox>(name); }
    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    }
    void focusByTab(QWidget* w) { w->setFocus(Qt::TabFocusReason); }

public:
    // What the host lacks of what the window is checked against, with the
    // package that brings it; empty: nothing.
    QString missingNeed;

private slots:
    // The window is checked against the font it was designed in and Qt's
    // German texts. Where the host has neither the file of one nor a Tahoma
    // of its own, every check is skipped, saying which package to install
    // (main() makes that a skip for ctest); where it has them, they must
    // serve.
    void initTestCase() {
        const QString german = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        QStringList missing;
        if (!QFile::exists(german)) missing << german + QStringLiteral(" (package qt6-translations-l10n)");
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
        if (!QFile::exists(shipped) && !QFile::exists(QStringLiteral(TALVERO_TAHOMA_METRIC_FONT)) &&
            !QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            missing << QStringLiteral(TALVERO_TAHOMA_METRIC_FONT " or a Tahoma (package fonts-wine)");
        if (!missing.isEmpty()) {
            missingNeed = missing.join(QStringLiteral(", "));
            QSKIP(qPrintable(QStringLiteral("needs ") + missingNeed));
        }
        QVERIFY(talvero::loadGermanPlatformTexts(*QCoreApplication::instance()));
        // The desktop speaks German, whatever the machine running the tests says.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init() {
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup() {
        delete form;
        form = nullptr;
    }
};

// As QTEST_MAIN; and where initTestCase found something missing and nothing
// failed, it says what and ends with the status ctest takes for a skip
// (SKIP_RETURN_CODE in tests/CMakeLists.txt). A run with failures never
// ends with that status.
template <typename Test>
int runWindowTest(int argc, char** argv, const char* name) {
    constexpr int kSkipped = 77;
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int failed = QTest::qExec(&test, argc, argv);
    if (failed == 0 && !test.missingNeed.isEmpty()) {
        std::printf("Skipped: %s needs %s\n", name, qPrintable(test.missingNeed));
        return kSkipped;
    }
    return failed == kSkipped ? failed + 1 : failed;
}
