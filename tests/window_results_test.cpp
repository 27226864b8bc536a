// The result boxes and the calculation: what Rechnen and the presets write,
// and what the boxes take.

#include "window_fixture.h"

// Each slot works the form the fixture provides through its controls' object names, then compares
// what the result boxes and the fields show.
class WindowResultsTest : public WindowFixture {
    Q_OBJECT

private slots:
    // Enter in the box breaks the line ("a\nb", with no break after b), Tab moves the focus on to
    // Memo2 instead of typing into the box, and addLine appends its text and a break after the
    // last line, so "a\nb" becomes "a\nb\nc\n".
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

    // Every kind of Enter starts a new line, and what the box holds is
    // plain lines: no line separator inside a line.
    void resultBoxEnterStartsANewLine_data() {
        // Key and modifiers are stored as int columns and turned back into Qt types when pressed;
        // each row is one Enter variant, main keyboard or keypad, plain or with Shift or Ctrl.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
    }
    // Two blocks, with exactly one ParagraphSeparator between "a" and "b" in the raw text, show a
    // real block break; a soft line break would have kept one block with a LineSeparator inside
    // it. The last check shows that no Enter variant moves the focus out of the box.
    void resultBoxEnterStartsANewLine() {
        QFETCH(int, key);
        QFETCH(int, mods);
        auto* box = memo("Memo2");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a"));
        press(key, Qt::KeyboardModifiers(mods));
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(box->document()->blockCount(), 2);
        QCOMPARE(box->document()->toRawText(), QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + u'b');
        QCOMPARE(focused(), QStringLiteral("Memo2"));
    }

    // The clipboard holds a LineSeparator; after the paste it must have become a block break: two
    // blocks, no LineSeparator left, and "1\n2" as plain text.
    void resultBoxPastesPlainLines() {
        auto* box = memo("Memo1");
        box->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("1") + QChar(QChar::LineSeparator) + QStringLiteral("2"));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->document()->blockCount(), 2);
        QVERIFY(!box->document()->toRawText().contains(QChar(QChar::LineSeparator)));
        QCOMPARE(box->toPlainText(), QStringLiteral("1\n2"));
    }

    // The old lines are set first, so the comparison shows that Rechnen replaces the boxes'
    // contents rather than adding to them; a count of 0 means no error box opened. From the start
    // values: 200 steps × 8x = 1600 per turn, 16 teeth × 3 mm = 48 mm per turn, and 1600 / 48 =
    // 33.333.
    void calcWritesExactlyTheResultLines() {
        memo("Memo1")->setPlainText(QStringLiteral("old\nlines"));
        memo("Memo2")->setPlainText(QStringLiteral("old"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("33.333 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
    }

    // "16X" must still match the "16x" entry. Traced: 200 × 16 = 3200 steps per turn; 20 teeth on
    // the profile at index 1 give 40 mm per turn, so 3200 / 40 = 80.000.
    void calcReadsTheFields() {
        edit("Edit1")->setText(QStringLiteral("200"));
        selector("ComboBox1")->setText(QStringLiteral("16X"));  // an entry in another case
        selector("ComboBox3")->setSelectionIndex(1);
        edit("Edit3")->setText(QStringLiteral("20"));
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("80.000 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\n"));
    }

    // Each row names what happens before the preset, the preset button, the six field texts
    // expected after it in the order given, which drive is checked, and both boxes' texts.
    void presets_data() {
        QTest::addColumn<QString>("thread");  // picked before the preset, "" for none
        QTest::addColumn<QString>("first");   // a preset pressed before, "" for none
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("fields");  // Edit1, ComboBox1, ComboBox2, ComboBox3, Edit2, Edit3
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("memo1");
        QTest::addColumn<QString>("memo2");
        QTest::newRow("X/Y") << ""
                             << ""
                             << "Button2" << QStringList{"200", "8x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << false
                             << "33.333 step/mm\n"
                             << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
        // Z with lead screw: 200 × 2 = 400 steps per turn over the 1.25 mm pitch gives 320 steps
        // per mm.
        QTest::newRow("Z") << ""
                           << ""
                           << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << true
                           << "320.000 step/mm\n"
                           << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 1.250\n";
        // The pitch 3 left by picking TR12x3 stays in the field while the selector shows M8 again,
        // so 400 / 3 = 133.333.
        QTest::newRow("TR12x3 then Z") << "TR12x3"
                                       << ""
                                       << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "3", "16"}
                                       << true << "133.333 step/mm\n"
                                       << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 3.000\n";
        // The thread picked stays in place, but X/Y computes with the belt, so its results match
        // the plain X/Y row.
        QTest::newRow("TR10x2 then X/Y") << "TR10x2"
                                         << ""
                                         << "Button2" << QStringList{"200", "8x", "TR10x2", "HTD-3M", "2", "16"}
                                         << false << "33.333 step/mm\n"
                                         << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
        // X/Y after Z: the belt drive checked again, not the lead screw Z left.
        QTest::newRow("Z then X/Y") << ""
                                    << "Button3"
                                    << "Button2" << QStringList{"200", "8x", "M8 (1.25)", "HTD-3M", "1.25", "16"}
                                    << false << "33.333 step/mm\n"
                                    << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
    }

    // Edit1 and ComboBox1 are changed just before the preset is pressed, so the expected values
    // prove that the preset writes them itself rather than leaving start values in place.
    void presets() {
        QFETCH(QString, thread);
        QFETCH(QString, first);
        QFETCH(QString, preset);
        QFETCH(QStringList, fields);
        QFETCH(bool, leadScrew);
        if (!thread.isEmpty()) pickFromList(selector("ComboBox2"), thread);
        if (!first.isEmpty()) QTest::mouseClick(button(qPrintable(first)), Qt::LeftButton);
        // Fields a preset sets, disturbed first.
        edit("Edit1")->setText(QStringLiteral("400"));
        selector("ComboBox1")->setSelectionIndex(5);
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

    // Pressing X/Y with "1,25" as the pitch opens exactly one error box. Edit3 then holds 16 and
    // the belt is checked, so the preset's values are written before the failure and stay in place
    // afterwards.
    void presetFailureKeepsItsValues() {
        edit("Edit2")->setText(QStringLiteral("1,25"));
        edit("Edit3")->setText(QStringLiteral("99"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button2"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, QStringLiteral("'1,25' ist kein gültiger Gleitkommawert."));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("16"));
        QVERIFY(radio("RadioButton2")->isChecked());
    }
};

int main(int argc, char** argv) { return runWindowTest<WindowResultsTest>(argc, argv, "window_results_test"); }
#include "window_results_test.moc"
