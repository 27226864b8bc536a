// The window: start-up state, the rules of each control kind, the keyboard,
// the presets and the thread selector, and the error box.

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "Unit1.h"
#include "controls.h"
#include "errorbox.h"
#include "formfont.h"
#include "window_helpers.h"

class WindowTest : public QObject {
    Q_OBJECT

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

private slots:
    void init() {
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup() {
        delete form;
        form = nullptr;
    }

    void startsWithDesignedValues() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Talvero"));
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(focused(), QStringLiteral("ComboBox1"));
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("200"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("1.25"));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("16"));
        QCOMPARE(selector("ComboBox1")->text(), QStringLiteral("8x"));
        QCOMPARE(selector("ComboBox1")->currentIndex(), 3);
        QCOMPARE(selector("ComboBox2")->text(), QStringLiteral("M8 (1.25)"));
        QCOMPARE(selector("ComboBox2")->currentIndex(), 0);
        QCOMPARE(selector("ComboBox3")->text(), QStringLiteral("HTD-3M"));
        QCOMPARE(selector("ComboBox3")->currentIndex(), 0);
        QVERIFY(radio("RadioButton2")->isChecked());
        QVERIFY(!radio("RadioButton1")->isChecked());
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QVERIFY(memo("Memo2")->toPlainText().isEmpty());
        QCOMPARE(control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Achsendaten"));
        QCOMPARE(control<QGroupBox>("RadioGroup1")->title(), QStringLiteral("Antriebsart"));
        QCOMPARE(control<QLabel>("Label6")->text(), QStringLiteral("Zähne"));
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(4, 4, 357, 165));
        QCOMPARE(button("Button2")->geometry(), QRect(367, 84, 75, 25));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form->font().pixelSize(), 11);
        const QStringList microEntries{"1x", "2x", "4x", "8x", "16x", "32x"};
        for (int i = 0; i < microEntries.size(); ++i) QCOMPARE(selector("ComboBox1")->itemText(i), microEntries[i]);
    }

    // Without Tahoma the layout follows the line height of the font used.
    void otherFontRescalesTheLayout() {
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(22);
        const int height = QFontMetrics(big).height();
        QVERIFY(height != 13);
        const auto scaled = [height](int v) { return static_cast<int>(std::lround(v * height / 13.0)); };
        layOutForFont(*form, big, false);
        QCOMPARE(form->size(), QSize(scaled(450), scaled(284)));
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(scaled(4), scaled(4), scaled(357), scaled(165)));
        QCOMPARE(button("Button3")->geometry(), QRect(scaled(367), scaled(115), scaled(75), scaled(25)));
        auto* pitch = edit("Edit2");
        QCOMPARE(pitch->pos(), QPoint(scaled(160), scaled(97)));
        QCOMPARE(pitch->width(), scaled(49));
        QCOMPARE(pitch->height(), pitch->sizeHint().height());  // edits take their height from the font
        for (QLabel* label : form->findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }

    void designedFamilyKeepsTheLayout() {
        QFont tahoma = form->font();
        layOutForFont(*form, tahoma, true);
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
    }

    void labelsShowTheirWholeCaption() {
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        }
    }

    // Every input and button explains itself, with the values people use.
    void tooltipsNameTheUsualValues_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("mentions");
        QTest::newRow("motor steps") << "Edit1" << QStringList{"200", "1,8°", "400", "0,9°"};
        QTest::newRow("microstepping") << "ComboBox1" << QStringList{"64x", "256"};
        QTest::newRow("lead screw") << "RadioButton1" << QStringList{"Gewindespindel"};
        QTest::newRow("belt") << "RadioButton2" << QStringList{"Zahnriemen"};
        QTest::newRow("pitch") << "Edit2" << QStringList{"pro Umdrehung", "TR8x8 hat 8"};
        QTest::newRow("thread") << "ComboBox2" << QStringList{"Steigung"};
        QTest::newRow("belt profile") << "ComboBox3" << QStringList{"GT2 hat 2 mm", "HTD-3M 3 mm"};
        QTest::newRow("teeth") << "Edit3" << QStringList{"16", "20"};
        QTest::newRow("Rechnen") << "Button1" << QStringList{"GRBL", "EstlCAM"};
        QTest::newRow("X/Y") << "Button2" << QStringList{"X/Y"};
        QTest::newRow("Z") << "Button3" << QStringList{"Z-Achse"};
    }
    void tooltipsNameTheUsualValues() {
        QFETCH(QString, control);
        QFETCH(QStringList, mentions);
        const QString tip = form->findChild<QWidget*>(control)->toolTip();
        for (const QString& m : mentions) QVERIFY2(tip.contains(m), qPrintable(control + QStringLiteral(": ") + tip));
    }

    void tabRingVisitsEachTabStopOnce_data() {
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QStringList>("ring");
        const QStringList rest{"Edit2", "ComboBox2", "ComboBox3", "Edit3",  "Memo1",
                               "Memo2", "Button1",   "Button2",   "Button3"};
        QTest::newRow("belt") << false << (QStringList{"ComboBox1", "Edit1", "RadioButton2"} + rest);
        QTest::newRow("lead screw") << true << (QStringList{"ComboBox1", "Edit1", "RadioButton1"} + rest);
    }
    void tabRingVisitsEachTabStopOnce() {
        QFETCH(bool, leadScrew);
        QFETCH(QStringList, ring);
        if (leadScrew) QTest::mouseClick(radio("RadioButton1"), Qt::LeftButton);
        selector("ComboBox1")->setFocus();
        QStringList forward;
        for (int i = 0; i < ring.size(); ++i) {
            forward << focused();
            press(Qt::Key_Tab);
        }
        QCOMPARE(forward, ring);
        QCOMPARE(focused(), ring.first());  // back round to the start
        QStringList backward;
        for (int i = 0; i < ring.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(focused());
        }
        QCOMPARE(backward, ring);
    }

    void tabSelectsTheWholeEditText() {
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(edit("Edit1")->selectedText(), QStringLiteral("200"));
    }

    void radioButtonsStayExclusive() {
        auto* screw = radio("RadioButton1");
        auto* belt = radio("RadioButton2");
        QTest::mouseClick(screw, Qt::LeftButton);
        QVERIFY(screw->isChecked() && !belt->isChecked());
        QTest::mouseClick(screw, Qt::LeftButton);  // the checked one cannot be unchecked
        QVERIFY(screw->isChecked() && !belt->isChecked());
        QCOMPARE(screw->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QCOMPARE(belt->focusPolicy() & Qt::TabFocus, 0);
        belt->setChecked(true);  // from code: the same exclusivity
        QVERIFY(!screw->isChecked() && belt->isChecked());
    }

    // Keystrokes into the thread selector, starting with its whole text
    // highlighted as after Tab: text, index, how often the change event
    // fired, the highlighted rest, and the pitch field the handler wrote.
    void selectorCompletesAsTyped_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("pitch");
        QTest::newRow("T completes") << "T"
                                     << "TR10x2" << 1 << 1 << "R10x2"
                                     << "2";
        QTest::newRow("TR1 keeps entry") << "TR1"
                                         << "TR10x2" << 1 << 1 << "0x2"
                                         << "2";
        QTest::newRow("TR12 next entry") << "TR12"
                                         << "TR12x3" << 2 << 2 << "x3"
                                         << "3";
        QTest::newRow("typed case kept") << "tr"
                                         << "tr10x2" << 1 << 1 << "10x2"
                                         << "2";
        QTest::newRow("whole entry typed") << "TR10x2"
                                           << "TR10x2" << 1 << 1 << ""
                                           << "2";
        QTest::newRow("beyond entry") << "TR10x22"
                                      << "TR10x22" << -1 << 2 << ""
                                      << "2";
        QTest::newRow("no entry") << "Q"
                                  << "Q" << -1 << 1 << ""
                                  << "1.25";
        QTest::newRow("backspace drops highlight") << "T\b"
                                                   << "T" << -1 << 2 << ""
                                                   << "2";
        QTest::newRow("backspace char") << "T\b\b"
                                        << "" << -1 << 3 << ""
                                        << "2";
        QTest::newRow("backspace to entry") << "TR10x22\b"
                                            << "TR10x2" << 1 << 3 << ""
                                            << "2";
        QTest::newRow("m completes first") << "m"
                                           << "m8 (1.25)" << 0 << 0 << "8 (1.25)"
                                           << "1.25";
    }
    void selectorCompletesAsTyped() {
        QFETCH(QString, keys);
        auto* box = selector("ComboBox2");
        focusByTab(box);
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("M8 (1.25)"));
        QSignalSpy changes(box, &Selector::changed);
        for (const QChar c : keys) {
            if (c == u'\b') {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else {
                QTest::keyClicks(box, QString(c));
            }
        }
        QTEST(box->text(), "text");
        QTEST(box->currentIndex(), "index");
        QTEST(static_cast<int>(changes.count()), "changes");
        QTEST(box->lineEdit()->selectedText(), "highlighted");
        QTEST(edit("Edit2")->text(), "pitch");
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());  // choosing a thread calculates nothing
    }

    void selectorIndexFollowsEveryUserEdit() {
        auto* box = selector("ComboBox3");
        QSignalSpy changes(box, &Selector::changed);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(changes.count(), 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("gt2"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);  // a pasted entry name selects it
        QCOMPARE(box->text(), QStringLiteral("gt2"));
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(changes.count(), 2);
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("gt"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(changes.count(), 3);
    }

    void selectorFromCodeIsSilent() {
        auto* box = selector("ComboBox2");
        edit("Edit2")->setText(QStringLiteral("7"));
        QSignalSpy changes(box, &Selector::changed);
        box->setCurrentIndex(2);
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        box->setCurrentIndex(2);
        box->setText(QStringLiteral("tr10x2"));
        QCOMPARE(box->currentIndex(), 1);
        box->setCurrentIndex(-1);
        QCOMPARE(box->text(), QString());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("7"));
    }

    void pickingFromTheListRunsTheThreadHandler() {
        auto* box = selector("ComboBox2");
        QSignalSpy changes(box, &Selector::changed);
        pickFromList(box, QStringLiteral("TR12x3"));
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("3"));
        edit("Edit2")->setText(QStringLiteral("7"));
        pickFromList(box, QStringLiteral("TR12x3"));  // the same entry again is no change
        QCOMPARE(changes.count(), 1);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("7"));
        pickFromList(box, QStringLiteral("M8 (1.25)"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("1.25"));
        QCOMPARE(changes.count(), 2);
    }

    void enterClicksOnlyTheFocusedButton() {
        focusByTab(edit("Edit1"));
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Enter);
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QCOMPARE(selector("ComboBox1")->count(), 6);  // Enter adds no entry
        button("Button1")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("33.333 step/mm\n"));
    }

    void arrowsMoveAmongSiblings_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("button down") << "Button1" << int(Qt::Key_Down) << "Button2";
        QTest::newRow("button right") << "Button2" << int(Qt::Key_Right) << "Button3";
        QTest::newRow("button wraps to frame") << "Button3" << int(Qt::Key_Down) << "GroupBox1";
        QTest::newRow("button up to frame") << "Button1" << int(Qt::Key_Up) << "GroupBox3";
        QTest::newRow("radio to unchecked radio") << "RadioButton2" << int(Qt::Key_Up) << "RadioButton1";
        QTest::newRow("radio to frame") << "RadioButton1" << int(Qt::Key_Left) << "RadioGroup1";
        QTest::newRow("radio to pitch") << "RadioButton2" << int(Qt::Key_Down) << "Edit2";
        QTest::newRow("edit keeps arrows") << "Edit1" << int(Qt::Key_Down) << "Edit1";
        QTest::newRow("memo keeps arrows") << "Memo1" << int(Qt::Key_Up) << "Memo1";
    }
    void arrowsMoveAmongSiblings() {
        QFETCH(QString, from);
        QFETCH(int, key);
        form->findChild<QWidget*>(from)->setFocus();
        QCOMPARE(focused(), from);
        press(key);
        QTEST(focused(), "to");
        QVERIFY(radio("RadioButton2")->isChecked());  // moving the focus checks nothing
    }

    void resultBoxTakesEnterAndPassesTab() {
        auto* box = memo("Memo1");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a"));
        press(Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(box->toPlainText(), QStringLiteral("a\nb"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Memo2"));
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        box->addLine(QStringLiteral("c"));
        QCOMPARE(box->toPlainText(), QStringLiteral("a\nb\nc\n"));
    }

    void calcWritesExactlyTheResultLines() {
        memo("Memo1")->setPlainText(QStringLiteral("old\nlines"));
        memo("Memo2")->setPlainText(QStringLiteral("old"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("33.333 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
    }

    void calcReadsTheFields() {
        edit("Edit1")->setText(QStringLiteral("200"));
        selector("ComboBox1")->setText(QStringLiteral("16X"));  // an entry in another case
        selector("ComboBox3")->setCurrentIndex(1);
        edit("Edit3")->setText(QStringLiteral("20"));
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("80.000 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\n"));
    }

    // A failure: the box's text and the result boxes afterwards.
    void failureShowsErrorBox_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("motor steps") << "Edit1"
                                     << "200 " << false << "'200 ' ist kein gültiger Integerwert." << false;
        QTest::newRow("steps range") << "Edit1"
                                     << "65736" << false << "'65736' liegt nicht im gültigen Bereich von 0 bis 65535."
                                     << false;
        QTest::newRow("microstepping") << "ComboBox1"
                                       << "0x" << false << "'0x' ist kein gültiger Microstepping-Faktor." << false;
        QTest::newRow("pitch, belt") << "Edit2"
                                     << "" << false << "'' ist kein gültiger Gleitkommawert." << false;
        QTest::newRow("pitch zero") << "Edit2"
                                    << "." << true << "Gleitkommadivision durch Null." << true;
        QTest::newRow("belt profile") << "ComboBox3"
                                      << "GT5" << false << "'GT5' ist kein gültiges Riemenprofil." << true;
        QTest::newRow("teeth") << "Edit3"
                               << "x" << false << "'x' ist kein gültiger Integerwert." << true;
        QTest::newRow("NUL in a field") << "Edit3" << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("6") << false
                                        << QStringLiteral("'1") + QChar(u'\0') +
                                               QStringLiteral("6' ist kein gültiger Integerwert.")
                                        << true;
        QTest::newRow("markup stays text")
            << "Edit3"
            << "<b>1</b>" << false << "'<b>1</b>' ist kein gültiger Integerwert." << true;
    }
    void failureShowsErrorBox() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, leadScrew);
        QFETCH(bool, cleared);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);  // some lines to keep or lose
        QWidget* target = form->findChild<QWidget*>(field);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->setText(value);
        if (auto* s = qobject_cast<Selector*>(target)) s->setText(value);
        if (leadScrew) radio("RadioButton1")->setChecked(true);
        const QString before = memo("Memo2")->toPlainText();

        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QTEST(seen.text, "message");
        QCOMPARE(seen.title, applicationTitle(QCoreApplication::applicationFilePath()));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.owner, form);
        QCOMPARE(memo("Memo1")->toPlainText().isEmpty(), cleared);
        QCOMPARE(memo("Memo2")->toPlainText(), cleared ? QString() : before);
        const QString kept = qobject_cast<Selector*>(target) ? qobject_cast<Selector*>(target)->text()
                                                             : qobject_cast<QLineEdit*>(target)->text();
        QCOMPARE(kept, value);  // the fields stay as they are
        QVERIFY(form->isVisible());
    }

    void presets_data() {
        QTest::addColumn<QString>("thread");  // picked before the preset, "" for none
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("fields");  // Edit1, ComboBox1, ComboBox2, ComboBox3, Edit2, Edit3
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("memo1");
        QTest::addColumn<QString>("memo2");
        QTest::newRow("X/Y") << ""
                             << "Button2" << QStringList{"200", "8x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << false
                             << "33.333 step/mm\n"
                             << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
        QTest::newRow("Z") << ""
                           << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << true
                           << "320.000 step/mm\n"
                           << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 1.250\n";
        QTest::newRow("TR12x3 then Z") << "TR12x3"
                                       << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "3", "16"}
                                       << true << "133.333 step/mm\n"
                                       << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 3.000\n";
        QTest::newRow("TR10x2 then X/Y") << "TR10x2"
                                         << "Button2" << QStringList{"200", "8x", "TR10x2", "HTD-3M", "2", "16"}
                                         << false << "33.333 step/mm\n"
                                         << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
    }
    void presets() {
        QFETCH(QString, thread);
        QFETCH(QString, preset);
        QFETCH(QStringList, fields);
        QFETCH(bool, leadScrew);
        if (!thread.isEmpty()) pickFromList(selector("ComboBox2"), thread);
        // Fields a preset sets, disturbed first.
        edit("Edit1")->setText(QStringLiteral("400"));
        selector("ComboBox1")->setCurrentIndex(5);
        QTest::mouseClick(button(qPrintable(preset)), Qt::LeftButton);
        const QStringList shown{edit("Edit1")->text(),         selector("ComboBox1")->text(),
                                selector("ComboBox2")->text(), selector("ComboBox3")->text(),
                                edit("Edit2")->text(),         edit("Edit3")->text()};
        QCOMPARE(shown, fields);
        QCOMPARE(radio("RadioButton1")->isChecked(), leadScrew);
        QCOMPARE(radio("RadioButton2")->isChecked(), !leadScrew);
        QTEST(memo("Memo1")->toPlainText(), "memo1");
        QTEST(memo("Memo2")->toPlainText(), "memo2");
    }

    void presetFailureKeepsItsValues() {
        edit("Edit2")->setText(QStringLiteral("1,25"));
        edit("Edit3")->setText(QStringLiteral("99"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button2"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, QStringLiteral("'1,25' ist kein gültiger Gleitkommawert."));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("16"));
        QVERIFY(radio("RadioButton2")->isChecked());
    }

    void applicationTitleFromExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case") << "C:/Programme/TALVERO.EXE"
                                    << "Talvero";
        QTest::newRow("cut at first dot") << "/opt/talvero.bin.old"
                                          << "talvero";
        QTest::newRow("plain") << "/usr/bin/Talvero"
                               << "Talvero";
    }
    void applicationTitleFromExecutable() {
        QFETCH(QString, path);
        QTEST(applicationTitle(path), "title");
    }

    void errorBoxTextEndsInFullStop() {
        QCOMPARE(errorBoxText(QStringLiteral("Gleitkommaüberlauf")), QStringLiteral("Gleitkommaüberlauf."));
        QCOMPARE(errorBoxText(QStringLiteral("bis 255")), QStringLiteral("bis 255."));
        QCOMPARE(errorBoxText(QStringLiteral("ends in '")), QStringLiteral("ends in '"));  // ' is below '.'
        QCOMPARE(errorBoxText(QStringLiteral("done.")), QStringLiteral("done."));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
