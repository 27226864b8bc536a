// The error box: what a failure shows, how the box fits the screen, copies
// its text and gives the keyboard back.

#include "window_fixture.h"

// Drives failing calculations and direct calls to talvero::showErrorBox, then checks the error box
// the fixture's runAndCloseErrorBoxes reports: its text, title, icon, buttons, size on screen,
// wrapping, copying and the focus afterwards.
class ErrorBoxTest : public WindowFixture {
    Q_OBJECT

private slots:
    // A failure: the box's text and the result boxes afterwards.
    void failureShowsErrorBox_data() {
        // field names the widget that gets the bad value and value is what it gets. leadScrew
        // checks RadioButton1 first. message is the box's exact text. cleared says whether Memo1
        // ends empty and Memo2 is emptied rather than kept.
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
        // Only this row checks the lead-screw radio; with "." in Edit2 the expected box reports a
        // division by zero instead of an invalid float.
        QTest::newRow("pitch zero") << "Edit2"
                                    << "." << true << "Gleitkommadivision durch Null." << true;
        QTest::newRow("belt profile") << "ComboBox3"
                                      << "GT5" << false << "'GT5' ist kein gültiges Riemenprofil." << true;
        QTest::newRow("teeth") << "Edit3"
                               << "x" << false << "'x' ist kein gültiger Integerwert." << true;
        // The NUL is expected to reach the message unchanged, so the text is not cut at the first
        // zero character.
        QTest::newRow("NUL in a field") << "Edit3" << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("6") << false
                                        << QStringLiteral("'1") + QChar(u'\0') +
                                               QStringLiteral("6' ist kein gültiger Integerwert.")
                                        << true;
        // The value is 40,006 characters long and must come back whole in the message.
        QTest::newRow("pitch beyond 32,767 characters")
            << "Edit2" << QStringLiteral("1.25") + QString(40000, u' ') + u'x' << false
            << QStringLiteral("'1.25") + QString(40000, u' ') + QStringLiteral("x' ist kein gültiger Gleitkommawert.")
            << false;
        QTest::newRow("markup stays text")
            << "Edit3"
            << "<b>1</b>" << false << "'<b>1</b>' ist kein gültiger Integerwert." << true;
    }
    void failureShowsErrorBox() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, leadScrew);
        QFETCH(bool, cleared);
        // A first, successful calculation fills the result memos, so the failing run can show
        // whether it clears them or leaves them as they were.
        QTest::mouseClick(button("Button1"), Qt::LeftButton);  // some lines to keep or lose
        QWidget* target = form->findChild<QWidget*>(field);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->setText(value);
        if (auto* s = qobject_cast<Selector*>(target)) s->setText(value);
        if (leadScrew) radio("RadioButton1")->setChecked(true);
        const QString before = memo("Memo2")->toPlainText();

        // The second click is the failing one; the test expects exactly one error box during it.
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QTEST(seen.text, "message");
        QCOMPARE(seen.title, applicationTitle(QCoreApplication::applicationFilePath()));
        QVERIFY(seen.errorIcon);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.owner, form);
        // Rows with cleared true expect both memos empty. The other rows expect Memo1 to keep text
        // and Memo2 to match its earlier snapshot.
        QCOMPARE(memo("Memo1")->toPlainText().isEmpty(), cleared);
        QCOMPARE(memo("Memo2")->toPlainText(), cleared ? QString() : before);
        // The target is either a Selector or a QLineEdit, so its text is read through whichever
        // cast succeeds.
        const QString kept = qobject_cast<Selector*>(target) ? qobject_cast<Selector*>(target)->text()
                                                             : qobject_cast<QLineEdit*>(target)->text();
        QCOMPARE(kept, value);  // the fields stay as they are
        QVERIFY(form->isVisible());
    }

    // Once the error box is closed, by Return, Space or Esc, the window is
    // active again with the focus where it was, as a window manager would
    // leave it; without one nothing else gives the window the keyboard back.
    void errorBoxGivesTheKeyboardBack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::newRow("Return, from Rechnen") << int(Qt::Key_Return) << "Button1";
        QTest::newRow("Space, from Rechnen") << int(Qt::Key_Space) << "Button1";
        QTest::newRow("Esc, from ShapeOko X/Y") << int(Qt::Key_Escape) << "Button2";
    }
    void errorBoxGivesTheKeyboardBack() {
        QFETCH(int, key);
        QFETCH(QString, from);
        // With the comma in the pitch field, pressing the focused button is expected to fail and
        // open exactly one error box.
        edit("Edit2")->setText(QStringLiteral("1,25"));
        button(qPrintable(from))->setFocus(Qt::TabFocusReason);
        int boxes = 0;
        // The box runs modally inside press(), so a zero-interval timer is what gets to act while
        // it is open. On each tick it types the key into the box's focused widget.
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<talvero::ErrorBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                QTest::keyClick(box->focusWidget(), static_cast<Qt::Key>(key));
            }
        });
        poll.start();
        press(Qt::Key_Return);
        poll.stop();
        // Exactly one means the first key closed the box and no second box followed.
        QCOMPARE(boxes, 1);
        // Activation can arrive after the box closes, so the test waits for it instead of checking
        // at once.
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }));
        QCOMPARE(focused(), from);
        // If Tab moves the focus off the starting button, key events really reach the window
        // again.
        press(Qt::Key_Tab);  // the keyboard reaches the window
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() != from);
    }

    // However long the message, the box fits the screen with its icon and
    // OK in sight, and shows the whole text, wrapped and scrolled.
    void errorBoxFitsTheScreen_data() {
        QTest::addColumn<QString>("steps");
        // clang-format off
        QTest::newRow("short") << QStringLiteral("ab");
        // 33,000 repeats give 99,000 characters. The million row gives 999,999 characters.
        QTest::newRow("many words") << QStringLiteral("ab ").repeated(33000);
        QTest::newRow("no blanks") << QString(100000, u'a');
        QTest::newRow("a million") << QStringLiteral("ab ").repeated(333333);
        QTest::newRow("line feeds") << QStringLiteral("1\n2\n").repeated(300);
        // The emoji lies outside the Basic Multilingual Plane, so each repeat holds a surrogate
        // pair next to single-unit characters.
        QTest::newRow("wide characters") << QStringLiteral("\u00c4\U0001F600W").repeated(2000);
        // clang-format on
    }
    void errorBoxFitsTheScreen() {
        QFETCH(QString, steps);
        // The message is built without a final period because the box is expected to add one.
        const QString message = QStringLiteral("'") + steps + QStringLiteral("' ist kein gültiger Integerwert");
        // toStdString passes the text as UTF-8, so the wide-character row also checks that the
        // text survives the round trip.
        const auto seen = runAndCloseErrorBoxes([&] { talvero::showErrorBox(form, message.toStdString()); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, message + u'.');
        QVERIFY2(seen.available.contains(seen.frame),
                 qPrintable(QStringLiteral("box %1x%2").arg(seen.frame.width()).arg(seen.frame.height())));
        // The icon and OK rectangles are compared in the box's own coordinates, starting at its
        // top-left corner.
        const QRect inside(QPoint(), seen.frame.size());
        QVERIFY(seen.iconShown && inside.contains(seen.icon));
        QVERIFY(seen.okShown && inside.contains(seen.ok));
        QVERIFY(!seen.view.intersects(seen.icon) && !seen.view.intersects(seen.ok));
        // Joining the wrapped lines must give back the text minus its line feeds, so wrapping
        // neither drops nor adds characters.
        QCOMPARE(seen.lines.join(QString()), QString(seen.text).remove(u'\n'));  // unchanged, only wrapped
        QVERIFY2(seen.widestLine <= seen.textWidth, qPrintable(QString::number(seen.widestLine)));
        // Scrolling has to reach at least as many lines as the wrapping produced.
        QVERIFY(seen.reachableLines >= seen.lines.size());
    }

    void errorBoxCopiesTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focusOnText");
        // clang-format off
        QTest::newRow("short, focus on OK") << QStringLiteral("'x' ist kein gültiger Integerwert.") << false;
        QTest::newRow("long, focus on OK") << QStringLiteral("ab ").repeated(33000) << false;
        QTest::newRow("long, focus on text") << QStringLiteral("ab ").repeated(33000) << true;
        // clang-format on
    }
    void errorBoxCopiesTheWholeText() {
        QFETCH(QString, text);
        QFETCH(bool, focusOnText);
        // The box is built directly with a fixed title, with no calculation behind it.
        talvero::ErrorBox box(text, QStringLiteral("Talvero"), form);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Ctrl+C is tried from the message view and from the OK button, since either may hold the
        // focus.
        QWidget* focus = focusOnText ? static_cast<QWidget*>(box.findChild<talvero::MessageView*>())
                                     : box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // Clearing first means leftover clipboard content cannot make the comparison pass.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(box.isVisible());  // copying leaves the box open
    }
};

// runWindowTest takes the test class and the name "window_errorbox_test" and returns the run's
// exit status.
int main(int argc, char** argv) { return runWindowTest<ErrorBoxTest>(argc, argv, "window_errorbox_test"); }
#include "window_errorbox_test.moc"
