// The window as assistive technology (a screen reader) reads it: names,
// roles, values, the focus, the result boxes' text and descriptions.

#include "window_fixture.h"

// The desktop's language for as long as it lives.
struct DesktopLanguage {
    explicit DesktopLanguage(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~DesktopLanguage() { QLocale::setDefault(before); }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;
    const QLocale before;
};

class WindowAccessibilityTest : public WindowFixture {
    Q_OBJECT

private slots:
    // What a screen reader announces: each selector by what it is, with its
    // text as the value; each frame by its own caption.
    void accessibleNamesRolesAndValues_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // clang-format off
        QTest::newRow("microstepping") << "ComboBox1" << int(QAccessible::ComboBox) << "Microstepping" << "8x";
        QTest::newRow("thread") << "ComboBox2" << int(QAccessible::ComboBox) << "Gewinde" << "M8 (1.25)";
        QTest::newRow("belt profile") << "ComboBox3" << int(QAccessible::ComboBox) << "Art" << "HTD-3M";
        QTest::newRow("drive frame") << "RadioGroup1" << int(QAccessible::Grouping) << "Antriebsart" << "";
        QTest::newRow("axis frame") << "GroupBox1" << int(QAccessible::Grouping) << "Achsendaten" << "";
        QTest::newRow("lead screw") << "RadioButton1" << int(QAccessible::RadioButton) << "Gewinde" << "";
        QTest::newRow("pitch") << "Edit2" << int(QAccessible::EditableText) << "Steigung" << "1.25";
        QTest::newRow("teeth") << "Edit3" << int(QAccessible::EditableText) << "Zähne am Pully" << "16";
        QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Talvero" << "";
        // clang-format on
    }
    void accessibleNamesRolesAndValues() {
        QFETCH(QString, control);
        QObject* target = control == QLatin1String("Form1") ? form : form->findChild<QWidget*>(control);
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(target);
        QVERIFY(announced);
        QTEST(int(announced->role()), "role");
        QTEST(announced->text(QAccessible::Name), "name");
        QTEST(announced->text(QAccessible::Value), "value");
    }

    void selectorValueFollowsItsText() {
        auto* box = selector("ComboBox3");
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(box);
        focusByTab(box);
        QTest::keyClicks(box, QStringLiteral("G"));
        QCOMPARE(announced->text(QAccessible::Value), QStringLiteral("GT2"));
        QCOMPARE(announced->text(QAccessible::Name), QStringLiteral("Art"));
        QCOMPARE(announced->focusChild()->object(), box->lineEdit());
    }

    // The teeth field lies between "Pully" and "Zähne"; neither label alone
    // names it for a screen reader, its own name for both does. Only the
    // frame it lies in (its parent, which a screen reader skips) labels it.
    void teethFieldIsNamedForBothLabels() {
        QAccessibleInterface* teeth = QAccessible::queryAccessibleInterface(edit("Edit3"));
        for (const auto& [label, relation] : teeth->relations(QAccessible::Label))
            QCOMPARE(label->object(), static_cast<QObject*>(control<QGroupBox>("GroupBox1")));
        QCOMPARE(teeth->text(QAccessible::Name), QStringLiteral("Zähne am Pully"));
    }

    // The radio buttons belong to the frame "Antriebsart" drawn around them,
    // not to "Achsendaten", their parent: for a screen reader they are its
    // children and it is their label.
    void radioButtonsBelongToTheirDrawnFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Gewinde") << "RadioButton1";
        QTest::newRow("Zahnriemen") << "RadioButton2";
    }
    void radioButtonsBelongToTheirDrawnFrame() {
        QFETCH(QString, name);
        QAccessibleInterface* radioButton = QAccessible::queryAccessibleInterface(radio(qPrintable(name)));
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(control<QGroupBox>("RadioGroup1"));
        QCOMPARE(radioButton->parent(), frame);
        QVERIFY(frame->indexOfChild(radioButton) >= 0);
        QCOMPARE(frame->child(frame->indexOfChild(radioButton)), radioButton);
        QAccessibleInterface* axis = QAccessible::queryAccessibleInterface(control<QGroupBox>("GroupBox1"));
        QCOMPARE(axis->indexOfChild(radioButton), -1);
        const auto labels = radioButton->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first, frame);
        QVERIFY(radioButton->state().checkable);
        QCOMPARE(bool(radioButton->state().checked), radio(qPrintable(name))->isChecked());
    }

    // Exactly one object reports the keyboard focus: the focused control,
    // not a part of it Qt counts as focused along with it.
    void oneObjectReportsTheFocus_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("selector") << "ComboBox1";
        QTest::newRow("result box") << "Memo1";
        QTest::newRow("edit field") << "Edit2";
        QTest::newRow("radio button") << "RadioButton2";
        QTest::newRow("open list") << "list";
    }
    void oneObjectReportsTheFocus() {
        QFETCH(QString, control);
        Selector* micro = selector("ComboBox1");
        QAccessibleInterface* expected = nullptr;
        if (control == QLatin1String("list")) {
            micro->setFocus();
            micro->showPopup();
            QVERIFY(QTest::qWaitFor([micro] { return micro->view()->hasFocus(); }));
            expected = QAccessible::queryAccessibleInterface(micro->view())->child(micro->currentIndex());
        } else {
            form->findChild<QWidget*>(control)->setFocus(Qt::TabFocusReason);
            expected = QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(control));
        }
        QList<QAccessibleInterface*> focusedOnes;
        QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(form),
                                             QAccessible::queryAccessibleInterface(micro->view())};
        while (!pending.isEmpty()) {
            QAccessibleInterface* at = pending.takeFirst();
            if (!at || focusedOnes.contains(at)) continue;
            if (at->state().focused) focusedOnes << at;
            for (int i = 0; i < at->childCount(); ++i) pending << at->child(i);
        }
        micro->hidePopup();
        QCOMPARE(focusedOnes, QList<QAccessibleInterface*>{expected});
    }

    // A result box's accessible text, by line and whole, takes the
    // desktop's decimal sign; the box shows and copies the designed text.
    void resultBoxTextIsReadInTheDesktopsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("German") << "de_DE"
                                << "Steps/Umdrehung: 1600,000"
                                << "mm/Umdrehung: 48,000";
        QTest::newRow("English") << "en_US"
                                 << "Steps/Umdrehung: 1600.000"
                                 << "mm/Umdrehung: 48.000";
    }
    void resultBoxTextIsReadInTheDesktopsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLine);
        const DesktopLanguage speaking(language);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        ResultBox* box = memo("Memo2");
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), box->toPlainText().size());
        const QString whole = firstLine + u'\n' + secondLine + u'\n';
        QCOMPARE(text->text(0, text->characterCount()), whole);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), firstLine);
        QCOMPARE(start, 0);
        QCOMPARE(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), secondLine);
        QCOMPARE(
            text->textBeforeOffset(static_cast<int>(firstLine.size()) + 2, QAccessible::LineBoundary, &start, &end),
            firstLine);
        QCOMPARE(text->attributes(5, &start, &end), QString());
        QCOMPARE(std::make_pair(start, end), std::make_pair(0, static_cast<int>(firstLine.size()) + 1));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), whole);
        // The screen and the clipboard keep the designed text.
        QCOMPARE(box->toPlainText(), QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
        box->selectAll();
        box->copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
    }

    // Each field's text is one run of attributes from its first character
    // to its last, wherever a screen reader asks (Qt's own line edit
    // reports empty runs, and the line is read one character short).
    void fieldTextIsOneAttributeRun_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::newRow("motor steps") << "Edit1" << 3;
        QTest::newRow("pitch") << "Edit2" << 4;
        QTest::newRow("teeth") << "Edit3" << 2;
        QTest::newRow("selector") << "ComboBox1" << 2;
    }
    void fieldTextIsOneAttributeRun() {
        QFETCH(QString, field);
        QFETCH(int, length);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(field))->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), length);
        for (int offset = 0; offset <= length; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::make_pair(start, end), std::make_pair(0, length));
        }
    }

    // After a calculation each result box's description says only what its
    // text, read by line, cannot: a power of ten in words (a screen reader
    // reads the line and then the description, and every other value would
    // be heard twice). The text stays as shown, and the caret stands at the
    // start so that Tab into the box reads the first line first. (That the
    // results are announced as well, the focus staying on the button, is
    // heard in the Orca test: Qt delivers accessibility events only to a
    // platform's accessibility, which the test platform has none of.) A
    // failure leaves the boxes described as they are.
    void resultsAreDescribedForSpeech_data() {
        QTest::addColumn<QString>("target");  // the button pressed
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("grbl");
        QTest::addColumn<QString>("estlcam");
        QTest::newRow("Rechnen") << "Button1"
                                 << "1.25"
                                 << ""
                                 << "";
        QTest::newRow("ShapeOko Z") << "Button3"
                                    << "1.25"
                                    << ""
                                    << "";
        QTest::newRow("ShapeOko Z, a power of ten") << "Button3"
                                                    << "1e-8"
                                                    << "4 mal 10 hoch 10 step/mm"
                                                    << "";
        QTest::newRow("ShapeOko Z, a power of ten in the second line") << "Button3"
                                                                       << "1e11"
                                                                       << ""
                                                                       << "mm/Umdrehung: 1 mal 10 hoch 11";
        QTest::newRow("failure") << "Button1"
                                 << "1,25"
                                 << ""
                                 << "";
    }
    void resultsAreDescribedForSpeech() {
        QFETCH(QString, target);
        QFETCH(QString, pitch);
        edit("Edit2")->setText(pitch);
        button(qPrintable(target))->setFocus(Qt::TabFocusReason);
        runAndCloseErrorBoxes([] { press(Qt::Key_Return); });
        QTEST(QAccessible::queryAccessibleInterface(memo("Memo1"))->text(QAccessible::Description), "grbl");
        QTEST(QAccessible::queryAccessibleInterface(memo("Memo2"))->text(QAccessible::Description), "estlcam");
        for (const char* name : {"Memo1", "Memo2"}) {
            QCOMPARE(memo(name)->textCursor().position(), 0);
            QCOMPARE(memo(name)->toPlainText().contains(u','), false);  // the text keeps its decimal points
        }
    }

    // What the user types into a result box reaches a listener as the
    // program's lines do: its text in the desktop's decimal sign, a power of
    // ten in words in the description; a click places the caret.
    void typedResultsAreSpokenAsWritten() {
        auto* box = memo("Memo1");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("2.5"));
        QAccessibleInterface* const spoken = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(spoken->textInterface()->text(0, 3), QStringLiteral("2,5"));
        QCOMPARE(spoken->text(QAccessible::Description), QString());
        QTest::keyClicks(box, QStringLiteral("E010"));
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("2,5 mal 10 hoch 10"));
        QCOMPARE(box->toPlainText(), QStringLiteral("2.5E010"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box->viewport()->width() - 2, 5));
        QCOMPARE(box->textCursor().position(), 7);
    }
};

int main(int argc, char** argv) {
    return runWindowTest<WindowAccessibilityTest>(argc, argv, "window_accessibility_test");
}
#include "window_accessibility_test.moc"
