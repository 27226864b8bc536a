// A seeded random stream of user events against the real window. After
// every event the window must still be consistent; after every
// calculation the boxes must hold what the batch driver's command line
// answers for the texts the window shows, or exactly one error box must
// have appeared, with the driver's message, and the boxes be as that
// failure leaves them.
//
// TALVERO_MONKEY_SEED and TALVERO_MONKEY_EVENTS replay or lengthen a run.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QWheelEvent>
#include <QtTest>

#include "Unit1.h"
#include "axis.h"
#include "controls.h"
#include "errorbox.h"
#include "options.h"
#include "window_helpers.h"

using talvero::PushButton;
using talvero::RadioButton;
using talvero::ResultBox;
using talvero::Selector;

namespace {

using talvero::errorBoxText;
using talvero::TForm1;

const char* const kControls[] = {"GroupBox1", "Label1",    "Label2",    "Label3",      "Label4",       "Label5",
                                 "Label6",    "ComboBox1", "Edit1",     "RadioGroup1", "RadioButton1", "RadioButton2",
                                 "Edit2",     "ComboBox2", "ComboBox3", "Edit3",       "GroupBox2",    "Memo1",
                                 "GroupBox3", "Memo2",     "Button1",   "Button2",     "Button3"};
const char* const kSelectors[] = {"ComboBox1", "ComboBox2", "ComboBox3"};
const QString kTyped = QStringLiteral("0123456789.,+-eExX$ TRtrMGHDgtä€ ");
const Qt::Key kSpecialKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Left,
                                Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down, Qt::Key_Return,  Qt::Key_Enter,
                                Qt::Key_Escape,    Qt::Key_Home,   Qt::Key_End,  Qt::Key_Space};

QStringList oddTexts() {
    return {QString(20000, u'9'),
            QStringLiteral("1.25") + QString(40000, u' ') + u'x',  // beyond Qt's default length limit
            QStringLiteral("\t1.25\t"),
            QStringLiteral("ä€😀 GT2"),
            QString::fromUtf8("\x01\x02\x7f"),
            QStringLiteral("1e5000"),
            QStringLiteral("<b>200</b>"),
            QString(QChar(u'\0')) + QStringLiteral("16"),
            QStringLiteral("1\n2"),
            QString(QChar(0xD800)) + QStringLiteral("8x"),
            QStringLiteral("tr12X3"),
            QStringLiteral("   64X   "),
            QStringLiteral("-$FFFF")};
}

QString lines(const std::string& a) { return QString::fromStdString(a) + u'\n'; }

// QCOMPARE with the event's context, so that a failure names seed and event.
#define CHECK_EQUAL(actual, expected)                                                            \
    QVERIFY2((actual) == (expected),                                                             \
             qPrintable(context + QStringLiteral(": ") + QStringLiteral(#actual) +               \
                        QStringLiteral(" is '%1', expected '%2'")                                \
                            .arg(QString::fromLatin1((actual).toUtf8().toPercentEncoding(" '")), \
                                 QString::fromLatin1((expected).toUtf8().toPercentEncoding(" '")))))

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

    static inline QtMessageHandler previousHandler = nullptr;

    // The offscreen platform reports each popup it cannot raise or grab for.
    static void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QLatin1String("This plugin does not support"))) return;
        previousHandler(type, context, message);
    }

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(quietPlatform); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void randomEventsKeepTheWindowConsistent() {
        const quint32 seed = qEnvironmentVariableIsSet("TALVERO_MONKEY_SEED")
                                 ? static_cast<quint32>(qEnvironmentVariableIntValue("TALVERO_MONKEY_SEED"))
                                 : 20261215u;
        const int events = qEnvironmentVariableIsSet("TALVERO_MONKEY_EVENTS")
                               ? qEnvironmentVariableIntValue("TALVERO_MONKEY_EVENTS")
                               : 20000;
        qInfo("monkey seed %u, %d events", seed, events);
        QRandomGenerator random(seed);
        const QStringList odd = oddTexts();

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* memo1 = form.findChild<ResultBox*>(QStringLiteral("Memo1"));
        auto* memo2 = form.findChild<ResultBox*>(QStringLiteral("Memo2"));
        auto* screw = form.findChild<RadioButton*>(QStringLiteral("RadioButton1"));
        auto* belt = form.findChild<RadioButton*>(QStringLiteral("RadioButton2"));
        const auto field = [&](const char* name) { return form.findChild<QLineEdit*>(QLatin1String(name))->text(); };
        const auto selector = [&](const char* name) { return form.findChild<Selector*>(QLatin1String(name)); };

        int calculations = 0, failures = 0;
        for (int step = 0; step < events; ++step) {
            const QString where = QStringLiteral("seed %1, event %2").arg(seed).arg(step);
            QWidget* focus = QApplication::focusWidget();
            const bool onButton = qobject_cast<PushButton*>(focus) != nullptr;
            bool calculates = false;
            bool wheelIgnored = false;  // set when an unfocused selector took the wheel
            QString action;

            const auto act = [&] {
                const quint32 kind = random.bounded(100u);
                if (kind < 35 && focus) {
                    const QChar c = kTyped.at(static_cast<int>(random.bounded(static_cast<quint32>(kTyped.size()))));
                    action = QStringLiteral("type '%1'").arg(c);
                    if (c.unicode() < 0x80) {
                        QTest::keyClick(focus, c.toLatin1());
                    } else {  // QTest knows no key code for it: send the text alone, as an input method does
                        QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
                        QTest::sendKeyEvent(QTest::Release, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    }
                    calculates = onButton && c == u' ';
                } else if (kind < 65 && focus) {
                    const Qt::Key key = kSpecialKeys[random.bounded(static_cast<quint32>(std::size(kSpecialKeys)))];
                    Qt::KeyboardModifiers mods = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
                    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                        const Qt::KeyboardModifier enterMods[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                                  Qt::ControlModifier};
                        mods = enterMods[random.bounded(3u)];
                    }
                    action = QStringLiteral("key %1").arg(key);
                    QTest::keyClick(focus, key, mods);
                    calculates = onButton && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
                } else if (kind < 85) {
                    const char* name = kControls[random.bounded(static_cast<quint32>(std::size(kControls)))];
                    action = QStringLiteral("click %1").arg(QLatin1String(name));
                    QWidget* target = form.findChild<QWidget*>(QLatin1String(name));
                    QPoint at = target->rect().center();
                    while (QWidget* child = target->childAt(at)) {  // the innermost widget there, as X would pick
                        at = child->mapFrom(target, at);
                        target = child;
                    }
                    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
                    calculates = qstrncmp(name, "Button", 6) == 0;
                } else if (kind < 88) {
                    Selector* box = selector(kSelectors[random.bounded(3u)]);
                    const bool down = random.bounded(2u) == 0;
                    action = QStringLiteral("wheel %1 over %2").arg(down ? "down" : "up", box->objectName());
                    const QString text = box->text();
                    const QPointF at = box->rect().center();
                    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(box, &wheel);
                    wheelIgnored = !box->hasFocus() && box->text() != text;
                } else if (kind < 92) {
                    Selector* box = selector(kSelectors[random.bounded(3u)]);
                    const int row = static_cast<int>(random.bounded(static_cast<quint32>(box->count())));
                    action = QStringLiteral("pick %1 in %2").arg(row).arg(box->objectName());
                    pickFromList(box, row);
                } else if (kind < 97 && focus) {
                    const QString& text = odd.at(static_cast<int>(random.bounded(static_cast<quint32>(odd.size()))));
                    action = QStringLiteral("paste %1 chars").arg(text.size());
                    QGuiApplication::clipboard()->setText(text);
                    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
                } else if (focus) {
                    action = QStringLiteral("select all");
                    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
                }
            };

            const QString before1 = memo1->toPlainText(), before2 = memo2->toPlainText();
            const SeenBox seen = runAndCloseErrorBoxes(act);
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            // The offscreen platform does not hand activation back after a
            // popup, as a desktop does: give it back here.
            if (QApplication::activeWindow() != &form) {
                form.activateWindow();
                QCoreApplication::processEvents();
            }
            const QString context = where + QStringLiteral(" (") + action + u')';

            QVERIFY2(screw->isChecked() != belt->isChecked(), qPrintable(context));
            QVERIFY2(!wheelIgnored, qPrintable(context + QStringLiteral(": a selector without focus took the wheel")));
            for (RadioButton* radio : {screw, belt}) {  // the checked one is the tab stop, only it
                QVERIFY2(bool(radio->focusPolicy() & Qt::TabFocus) == radio->isChecked(),
                         qPrintable(context + QStringLiteral(": tab stop of ") + radio->objectName()));
            }
            for (ResultBox* memo : {memo1, memo2}) {
                QVERIFY2(!memo->document()->toRawText().contains(QChar(QChar::LineSeparator)),
                         qPrintable(context + QStringLiteral(": line separator in ") + memo->objectName()));
            }
            for (const char* name : kSelectors) {
                Selector* box = selector(name);
                const int named = box->findText(box->text(), Qt::MatchFixedString);  // ignores case
                // What assistive technology reads: Qt's own index.
                const QComboBox* asQt = box;
                QVERIFY2(asQt->currentIndex() == named,
                         qPrintable(context + QStringLiteral(": %1 shows '%2' with index %3")
                                                  .arg(box->objectName(), box->text())
                                                  .arg(box->currentIndex())));
            }
            if (!calculates) {
                QVERIFY2(seen.count == 0, qPrintable(context + QStringLiteral(": error box without calculation")));
                continue;
            }

            ++calculations;
            // The expected answer: the driver's, given the texts the window
            // shows as its options (a selector's text names its entry).
            talvero::AxisOptions shown;
            shown.steps = field("Edit1").toStdString();
            shown.micro = selector("ComboBox1")->text().toStdString();
            shown.pitch = field("Edit2").toStdString();
            shown.drive = screw->isChecked() ? talvero::Drive::LeadScrew : talvero::Drive::Belt;
            shown.belt = selector("ComboBox3")->text().toStdString();
            shown.teeth = field("Edit3").toStdString();
            const auto result = talvero::calculate(talvero::axisFromOptions(shown));
            if (result.ok()) {
                QVERIFY2(seen.count == 0, qPrintable(context + QStringLiteral(": error box ") + seen.text));
                CHECK_EQUAL(memo1->toPlainText(), lines(result.value().grbl));
                CHECK_EQUAL(memo2->toPlainText(),
                            lines(result.value().stepsPerRevolution) + lines(result.value().mmPerRevolution));
            } else {
                ++failures;
                QVERIFY2(seen.count == 1, qPrintable(context + QStringLiteral(": %1 error boxes").arg(seen.count)));
                CHECK_EQUAL(seen.text, QString::fromStdString(errorBoxText(result.error().message)));
                CHECK_EQUAL(memo1->toPlainText(), result.error().boxesCleared ? QString() : before1);
                CHECK_EQUAL(memo2->toPlainText(), result.error().boxesCleared ? QString() : before2);
            }
        }
        qInfo("seed %u: %d events, %d calculations, %d failures", seed, events, calculations, failures);
        QVERIFY(calculations > events / 100);
        QVERIFY(failures > 0 && failures < calculations);
    }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
