// The keyboard: the tab ring, the focus and its rectangle, Enter and the
// arrow keys.

#include "window_fixture.h"

// Each slot runs on a fresh TForm1 made in init(), so a radio checked or text typed in one test
// never carries into the next.
class WindowKeyboardTest : public WindowFixture {
    Q_OBJECT

private slots:
    // The two rings differ only in their third stop: Tab reaches just the checked radio button,
    // RadioButton2 at start and RadioButton1 once lead screw is picked.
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
        // A real click checks RadioButton1, so the tab stop has to move off RadioButton2 as the
        // lead screw row expects.
        if (leadScrew) QTest::mouseClick(radio("RadioButton1"), Qt::LeftButton);
        selector("ComboBox1")->setFocus();
        QStringList forward;
        // The focus is recorded before each Tab, so ring.size() presses should bring it back to
        // the first stop.
        for (int i = 0; i < ring.size(); ++i) {
            forward << focused();
            press(Qt::Key_Tab);
        }
        QCOMPARE(forward, ring);
        QCOMPARE(focused(), ring.first());  // back round to the start
        QStringList backward;
        // Each Shift+Tab landing is prepended. From ComboBox1 the first lands on Button3 and the
        // last on ComboBox1, so the list reads forwards and equals ring only if the backward order
        // is the exact reverse.
        for (int i = 0; i < ring.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(focused());
        }
        QCOMPARE(backward, ring);
    }

    // A button reached by Tab draws its focus rectangle clear of its
    // caption, with at least a pixel between them, as the button shows
    // itself: the caption is what its text adds to the button, the focus
    // rectangle what the focus adds to the button without text.
    void focusRectangleClearsTheCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tabs");  // from the EstlCAM box
        QTest::newRow("Rechnen") << "Button1" << 1;
        QTest::newRow("ShapeOko X/Y") << "Button2" << 2;
        QTest::newRow("ShapeOko Z") << "Button3" << 3;
    }
    void focusRectangleClearsTheCaption() {
        QFETCH(QString, name);
        QFETCH(int, tabs);
        PushButton* target = button(qPrintable(name));
        const QString caption = target->text();
        const auto shown = [target](const QString& text) {
            target->setText(text);
            return target->grab().toImage();
        };
        // The two images differ only where the caption is drawn, and neither has the focus yet.
        const QImage captioned = shown(caption), bare = shown(QString());
        memo("Memo2")->setFocus();
        // The count starts at Memo2, which comes just before Button1 in the ring, so Button1 takes
        // one Tab, Button2 two and Button3 three.
        for (int i = 0; i < tabs; ++i) press(Qt::Key_Tab);
        QCOMPARE(focused(), name);
        const QImage focusedBare = shown(QString()), focusedCaptioned = shown(caption);
        const QRect inside = bare.rect();
        // A pixel counts as caption if the text changes it, with or without the focus. Points
        // outside the image never do.
        const auto onCaption = [&](int x, int y) {
            return inside.contains(x, y) && (captioned.pixel(x, y) != bare.pixel(x, y) ||
                                             focusedCaptioned.pixel(x, y) != focusedBare.pixel(x, y));
        };
        int focusPixels = 0;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                if (focusedBare.pixel(x, y) == bare.pixel(x, y)) continue;
                ++focusPixels;
                // Every pixel the focus changes must have no caption pixel in its 3×3
                // neighbourhood; that gives the gap of at least one pixel.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        QVERIFY2(!onCaption(x + dx, y + dy),
                                 qPrintable(QStringLiteral("focus drawn at %1,%2, the caption at %3,%4")
                                                .arg(x)
                                                .arg(y)
                                                .arg(x + dx)
                                                .arg(y + dy)));
                    }
                }
            }
        }
        QVERIFY(focusPixels > target->width());  // a focus rectangle was drawn
    }

    void tabSelectsTheWholeEditText() {
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Tab);
        // Tab from ComboBox1 lands in Edit1 and must select its whole start value.
        QCOMPARE(edit("Edit1")->selectedText(), QStringLiteral("200"));
    }

    void enterClicksOnlyTheFocusedButton() {
        focusByTab(edit("Edit1"));
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        // Memo1 stays empty, so Return in an edit did not click the calculate button.
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Enter);
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        // Enter in the editable selector neither calculates nor inserts its text as a seventh
        // entry.
        QCOMPARE(selector("ComboBox1")->count(), 6);  // Enter adds no entry
        button("Button1")->setFocus();
        press(Qt::Key_Return);
        // With the start value 8x this is 200 × 8 / (16 × 3) = 33.333, the same formula the layout
        // test traces for 16x.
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
        // A plain QWidget lookup, because some rows start or end on frames rather than typed
        // controls.
        form->findChild<QWidget*>(from)->setFocus();
        QCOMPARE(focused(), from);
        press(key);
        QTEST(focused(), "to");
        // RadioButton2 stays checked in every row, even where the arrows land on RadioButton1.
        QVERIFY(radio("RadioButton2")->isChecked());  // moving the focus checks nothing
    }

    // However the focus moved before, Tab reaches only the checked radio
    // button: keys from a start control, then where Tab or Shift+Tab lands.
    void tabReachesOnlyTheCheckedRadioAfterArrows_data() {
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("to");
        const int up = Qt::Key_Up, down = Qt::Key_Down, tab = Qt::Key_Tab, backtab = Qt::Key_Backtab;
        // clang-format off
        QTest::newRow("over unchecked to steps, Tab") << false << "RadioButton2" << QList<int>{up, up, up, tab} << "RadioButton2";
        // From the frame, Tab goes to the checked radio and not the unchecked one just passed.
        QTest::newRow("frame, Tab") << false << "RadioButton2" << QList<int>{up, up, tab} << "RadioButton2";
        QTest::newRow("frame, Shift+Tab") << false << "RadioButton2" << QList<int>{up, up, backtab} << "Edit1";
        QTest::newRow("unchecked, Tab") << false << "RadioButton2" << QList<int>{up, tab} << "RadioButton2";
        QTest::newRow("unchecked, Shift+Tab") << false << "RadioButton2" << QList<int>{up, backtab} << "Edit1";
        // A second Tab goes on to Edit2, so RadioButton1 did not take a tab stop on the way.
        QTest::newRow("unchecked, Tab, Tab") << false << "RadioButton2" << QList<int>{up, tab, tab} << "Edit2";
        QTest::newRow("lead screw: over unchecked, back") << true << "RadioButton1" << QList<int>{down, down, backtab} << "RadioButton1";
        QTest::newRow("lead screw: steps, Tab") << true << "RadioButton1" << QList<int>{down, up, up, up, tab} << "RadioButton1";
        // clang-format on
    }
    void tabReachesOnlyTheCheckedRadioAfterArrows() {
        QFETCH(bool, leadScrew);
        QFETCH(QString, from);
        QFETCH(QList<int>, keys);
        if (leadScrew) radio("RadioButton1")->setChecked(true);
        form->findChild<QWidget*>(from)->setFocus();
        // Backtab is sent with Shift, as a real Shift+Tab arrives.
        for (const int key : keys) press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTEST(focused(), "to");
        QCOMPARE(radio("RadioButton1")->isChecked(), leadScrew);
        // Only the checked radio may keep TabFocus after any arrow walk. This holds the ring of
        // the first test.
        for (RadioButton* r : {radio("RadioButton1"), radio("RadioButton2")})
            QCOMPARE(bool(r->focusPolicy() & Qt::TabFocus), r->isChecked());
    }
};

// runWindowTest turns what initTestCase found missing into ctest's skip status.
int main(int argc, char** argv) { return runWindowTest<WindowKeyboardTest>(argc, argv, "window_keyboard_test"); }
#include "window_keyboard_test.moc"
