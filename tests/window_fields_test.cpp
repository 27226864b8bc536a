// The fields, the selectors and the radio buttons: what typing, picking, the
// wheel, pasting and clicking do.

#include "window_fixture.h"

class WindowFieldsTest : public WindowFixture {
    Q_OBJECT

private slots:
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
        const QComboBox* asQt = box;  // what assistive technology and Qt's own code read
        QTEST(asQt->currentIndex(), "index");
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
        box->setSelectionIndex(2);
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        box->setSelectionIndex(2);
        box->setText(QStringLiteral("tr10x2"));
        QCOMPARE(box->currentIndex(), 1);
        box->setSelectionIndex(1);  // the index it has: nothing at all, the text keeps its case
        QCOMPARE(box->text(), QStringLiteral("tr10x2"));
        box->setSelectionIndex(-1);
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

    // A pick from the open list, by Enter or by a click, leaves the chosen
    // entry's text highlighted once the list has closed, so that the next
    // key replaces it: 1 and 6 after 32x give 16x, not 32x16.
    void pickFromTheListHighlightsTheEntry_data() {
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("row");
        QTest::newRow("Enter") << false << 5;
        QTest::newRow("click") << true << 5;
        QTest::newRow("Enter on the entry already chosen") << false << 3;
    }
    void pickFromTheListHighlightsTheEntry() {
        QFETCH(bool, click);
        QFETCH(int, row);
        auto* box = selector("ComboBox1");
        focusByTab(box);
        if (click) {
            box->showPopup();
            QAbstractItemView* list = box->view();
            const QRect entry = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        } else {
            pickFromList(box, row);
        }
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(focused(), QStringLiteral("ComboBox1"));
        QCOMPARE(box->lineEdit()->selectedText(), box->itemText(row));
        QTest::keyClicks(box, QStringLiteral("16"));
        QCOMPARE(box->text(), QStringLiteral("16x"));
        QCOMPARE(box->currentIndex(), 4);
    }

    // With the list open, keystrokes type into the text part as with the
    // list closed, and the list highlights the selected entry.
    void typingWithTheListOpen() {
        auto* box = selector("ComboBox2");
        focusByTab(box);
        QSignalSpy changes(box, &Selector::changed);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTest::keyClicks(list, QStringLiteral("T"));
        QCOMPARE(box->text(), QStringLiteral("TR10x2"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("R10x2"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("2"));
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClicks(list, QStringLiteral("R12"));
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("3"));
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("TR12x"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(list->currentIndex().row(), -1);  // no entry highlighted while none is chosen
        QCOMPARE(changes.count(), 3);
        QVERIFY(box->view()->isVisible());
        QTest::keyClick(list, Qt::Key_Return);  // nothing to pick: closes the list
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(box->text(), QStringLiteral("TR12x"));
        QCOMPARE(changes.count(), 3);
    }

    // The wheel changes a selector only while it has the focus, and then
    // counts as a pick.
    void wheelChangesOnlyTheFocusedSelector_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<int>("changes");
        QTest::newRow("without focus") << false << "M8 (1.25)"
                                       << "7" << 0;
        QTest::newRow("focused") << true << "TR10x2"
                                 << "2" << 1;
    }
    void wheelChangesOnlyTheFocusedSelector() {
        QFETCH(bool, focused);
        auto* box = selector("ComboBox2");
        edit("Edit2")->setText(QStringLiteral("7"));
        if (focused) box->setFocus();
        QSignalSpy changes(box, &Selector::changed);
        // One notch down. (Qt passes only a real one on from the text part
        // under the mouse, and only a real one may take the focus: the
        // end-to-end test turns the real wheel.)
        const QPointF at = box->rect().center();
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QTEST(box->text(), "text");
        QTEST(edit("Edit2")->text(), "pitch");
        QTEST(static_cast<int>(changes.count()), "changes");
    }

    // Up, Down or the wheel on the closed selector choose the entry before
    // or after and highlight its text, so that the next key replaces it
    // ("TR10x2" then 3 gives "3", not "TR10x23").
    void steppingHighlightsTheEntry_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("from");
        QTest::newRow("Down") << "Down" << 0;
        QTest::newRow("Up") << "Up" << 2;
        QTest::newRow("wheel") << "wheel" << 0;
    }
    void steppingHighlightsTheEntry() {
        QFETCH(QString, step);
        QFETCH(int, from);
        auto* box = selector("ComboBox2");
        box->setSelectionIndex(from);
        box->setFocus(Qt::MouseFocusReason);  // the caret placed, nothing highlighted
        box->lineEdit()->deselect();
        if (step == QLatin1String("wheel")) {
            const QPointF at = box->rect().center();
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        } else {
            QTest::keyClick(box, step == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(box->text(), QStringLiteral("TR10x2"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("TR10x2"));
        QTest::keyClicks(box, QStringLiteral("3"));
        QCOMPARE(box->text(), QStringLiteral("3"));
    }

    void clickIntoASelectorPlacesTheCaret() {
        auto* box = selector("ComboBox3");
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, box->lineEdit()->height() / 2));
        QCOMPARE(focused(), QStringLiteral("ComboBox3"));
        QVERIFY(!box->lineEdit()->hasSelectedText());
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);
    }

    // Every entry of every selector fits its text part at the designed
    // width, with Qt's inner margin on both sides and room for the caret.
    void selectorEntriesAreFullyReadable_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) QTest::newRow(name) << name;
    }
    void selectorEntriesAreFullyReadable() {
        QFETCH(QString, name);
        Selector* box = selector(qPrintable(name));
        QLineEdit* text = box->lineEdit();
        constexpr int kLineEditMargin = 2;  // QLineEdit's inner margin on each side
        for (int i = 0; i < box->count(); ++i) {
            const int needed = text->fontMetrics().horizontalAdvance(box->itemText(i)) + 2 * kLineEditMargin + 1;
            QVERIFY2(text->contentsRect().width() >= needed,
                     qPrintable(QStringLiteral("%1 has %2 px for '%3', needs %4")
                                    .arg(name)
                                    .arg(text->contentsRect().width())
                                    .arg(box->itemText(i))
                                    .arg(needed)));
            QVERIFY(text->geometry().left() >= 1 && box->rect().contains(text->geometry()));
        }
    }

    // Every field takes text of any length: a paste of 10^6 characters is
    // kept whole.
    void fieldsTakeTextOfAnyLength_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Edit1", "Edit2", "Edit3", "ComboBox1", "ComboBox2", "ComboBox3"})
            QTest::newRow(name) << name;
    }
    void fieldsTakeTextOfAnyLength() {
        QFETCH(QString, name);
        QWidget* field = form->findChild<QWidget*>(name);
        focusByTab(field);
        const QString pasted = QString(1'000'000, u'7');
        QGuiApplication::clipboard()->setText(pasted);
        press(Qt::Key_V, Qt::ControlModifier);
        auto* box = qobject_cast<Selector*>(field);
        QCOMPARE(box ? box->text() : qobject_cast<QLineEdit*>(field)->text(), pasted);
        if (box) QCOMPARE(box->currentIndex(), -1);
    }

    // A paste or a drop into a single-line field keeps what comes before
    // its first line break.
    void pasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "Edit1" << false << "200\n"
                            << "200";
        QTest::newRow("CRLF, more lines") << "Edit2" << false << "1.5\r\n2\r\n"
                                          << "1.5";
        QTest::newRow("CR") << "Edit3" << false << "20\r5"
                            << "20";
        QTest::newRow("line separator") << "Edit3" << false << QStringLiteral("20") + QChar(QChar::LineSeparator) + u'5'
                                        << "20";
        QTest::newRow("break first") << "Edit1" << false << "\n400"
                                     << "";
        QTest::newRow("selector") << "ComboBox1" << false << "16x\n"
                                  << "16x";
        QTest::newRow("drop") << "Edit1" << true << "400\n1"
                              << "400";
        QTest::newRow("drop on a selector") << "ComboBox3" << true << "GT2\r\n"
                                            << "GT2";
    }
    void pasteKeepsTheFirstLine() {
        QFETCH(QString, name);
        QFETCH(bool, drop);
        QFETCH(QString, pasted);
        auto* box = form->findChild<Selector*>(name);
        QLineEdit* field = box ? box->lineEdit() : edit(name.toLatin1().constData());
        field->clear();
        if (drop) {
            QMimeData data;
            data.setText(pasted);
            const QPointF at = field->rect().center();
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &dropped);
        } else {
            focusByTab(box ? static_cast<QWidget*>(box) : field);
            QGuiApplication::clipboard()->setText(pasted);
            press(Qt::Key_V, Qt::ControlModifier);
        }
        QTEST(field->text(), "text");
        if (box) QCOMPARE(box->currentIndex(), box->findText(field->text()));
    }

    // A click anywhere in a radio button's designed rectangle checks it,
    // also right of its caption.
    void radioReactsInItsWholeRectangle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right of Gewinde") << "RadioButton1" << QPoint(71, 8);
        QTest::newRow("bottom right of Gewinde") << "RadioButton1" << QPoint(72, 16);
        QTest::newRow("right of Zahnriemen") << "RadioButton2" << QPoint(79, 8);
    }
    void radioReactsInItsWholeRectangle() {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        RadioButton* target = radio(qPrintable(name));
        RadioButton* other = radio(name == QStringLiteral("RadioButton1") ? "RadioButton2" : "RadioButton1");
        other->setChecked(true);
        QCOMPARE(target->size(), name == QStringLiteral("RadioButton1") ? QSize(73, 17) : QSize(81, 17));
        QVERIFY(target->rect().contains(at));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(target->isChecked());
        QVERIFY(!other->isChecked());
    }
};

int main(int argc, char** argv) { return runWindowTest<WindowFieldsTest>(argc, argv, "window_fields_test"); }
#include "window_fields_test.moc"
