// The window: its start, its layout and fonts, its captions, lines and
// frames, its menus and tooltips, and the application title.

#include "window_fixture.h"

class WindowLayoutTest : public WindowFixture {
    Q_OBJECT

    // The context menu a right click on the control opens, or null.
    QMenu* openContextMenu(const QString& control) const {
        QWidget* target = form->findChild<QWidget*>(control);
        if (auto* box = qobject_cast<Selector*>(target)) target = box->lineEdit();
        if (auto* box = qobject_cast<ResultBox*>(target)) target = box->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The width the style leaves a control's caption, and the width the
    // caption needs; {0, 0} for a control without one.
    static std::pair<int, int> captionRoom(const QWidget* w) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            return {label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())};
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button) return {0, 0};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const auto contents =
            qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents;
        return {button->style()->subElementRect(contents, &option, button).width(),
                button->fontMetrics().horizontalAdvance(button->text())};
    }

private slots:
    // What start-up does on top of the form description: the focus, its
    // highlight, the designed font and layout kept, and no calculation yet.
    // The start values themselves show in what "Rechnen" gives at once
    // (calcWritesExactlyTheResultLines) and in the driver's start values
    // (commandLineStartsFromTheWindowsValues).
    void startsFocusedInTheDesignedLayout() {
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(focused(), QStringLiteral("ComboBox1"));
        QCOMPARE(selector("ComboBox1")->lineEdit()->selectedText(), QStringLiteral("8x"));  // typing replaces it
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QVERIFY(memo("Memo2")->toPlainText().isEmpty());
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(4, 4, 357, 165));
        QCOMPARE(button("Button2")->geometry(), QRect(367, 84, 75, 25));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(QFontMetrics(form->font()).height(), 13);  // the designed line height
    }

    // The driver's command line starts from the window's values and knows
    // the selectors' entries.
    void commandLineStartsFromTheWindowsValues() {
        const talvero::AxisOptions start;
        const talvero::AxisData axis = talvero::axisFromOptions(start);
        QCOMPARE(QString::fromStdString(start.steps), edit("Edit1")->text());
        QCOMPARE(QString::fromStdString(start.micro), selector("ComboBox1")->text());
        QCOMPARE(axis.microIndex, selector("ComboBox1")->currentIndex());
        QCOMPARE(QString::fromStdString(start.pitch), edit("Edit2")->text());
        QCOMPARE(start.drive == talvero::Drive::LeadScrew, radio("RadioButton1")->isChecked());
        QCOMPARE(QString::fromStdString(start.belt), selector("ComboBox3")->text());
        QCOMPARE(axis.beltIndex, selector("ComboBox3")->currentIndex());
        QCOMPARE(QString::fromStdString(start.teeth), edit("Edit3")->text());
        for (const char* name : {"ComboBox1", "ComboBox3"}) {
            Selector* box = selector(name);
            for (int i = 0; i < box->count(); ++i) {
                talvero::AxisOptions options;
                options.micro = options.belt = box->itemText(i).toLower().toStdString();
                const talvero::AxisData picked = talvero::axisFromOptions(options);
                QCOMPARE(name == QLatin1String("ComboBox1") ? picked.microIndex : picked.beltIndex, i);
            }
        }
    }

    // Without Tahoma the layout follows the line height of the font used:
    // DejaVu Sans at 22 px has lines of 25 px, so every edge is multiplied
    // by 25/13 and rounded to the nearest pixel, halves away from zero
    // (357 gives 686.54, so 687; 97 gives 186.54, so 187), worked out by
    // hand.
    void otherFontRescalesTheLayout() {
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(22);
        // Windows has no DejaVu Sans (the window tests under wine find another
        // face); the scaling there is checked on the real window at 144 and
        // 192 dpi.
        if (QFontInfo(big).family() != QLatin1String("DejaVu Sans"))
            QSKIP("DejaVu Sans is not installed here (package fonts-dejavu-core)");
        QCOMPARE(QFontMetrics(big).height(), 25);
        layOutForFont(*form, big, false);
        QCOMPARE(form->size(), QSize(865, 546));
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(8, 8, 687, 317));
        QCOMPARE(button("Button3")->geometry(), QRect(706, 221, 144, 48));
        auto* pitch = edit("Edit2");
        QCOMPARE(pitch->pos(), QPoint(308, 187));
        QCOMPARE(pitch->width(), 94);
        QCOMPARE(pitch->height(), pitch->sizeHint().height());  // edits take their height from the font
        for (QLabel* label : form->findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }

    // The designed family keeps the designed layout whatever its line
    // height: its metrics are those the layout was made with (in a Tahoma
    // twice the size nothing moves; a faulty family check would double it).
    void designedFamilyKeepsTheLayout() {
        QFont tahoma = form->font();
        tahoma.setPixelSize(22);
        QVERIFY(QFontMetrics(tahoma).height() != 13);
        layOutForFont(*form, tahoma, true);
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
    }

    // The controls are made in the designed font: the form description's
    // font gives way to it as soon as it is set, before the first control
    // exists, so no control is laid out for the one and then the other.
    void controlsAreMadeInTheDesignedFont() {
        QWidget other;
        int madeIn = 0;
        talvero::setUpInDesignedFont(other, [&] {
            QFont described(QStringLiteral("Tahoma"));
            described.setPointSize(8);
            other.setFont(described);
            madeIn = (new QLabel(&other))->font().pixelSize();
        });
        QCOMPARE(madeIn, 11);
        QCOMPARE(other.font(), form->font());
    }

    // Every caption is drawn whole: each label, radio button and button is
    // as wide as its caption needs, and no control (a label grown to fit
    // its caption included) covers another. Frames hold controls and are
    // checked on their own below.
    void captionsShowWhole() {
        QList<QWidget*> controls;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QWidget* parent = w->parentWidget();
            if ((parent == form || qobject_cast<const QGroupBox*>(parent)) && !qobject_cast<QGroupBox*>(w))
                controls << w;
        }
        const auto inForm = [this](const QWidget* w) { return QRect(w->mapTo(form, QPoint()), w->size()); };
        for (QWidget* w : controls) {
            if (const auto [room, needed] = captionRoom(w); room < needed) {
                QFAIL(qPrintable(QStringLiteral("%1 has %2 px for its caption, needs %3")
                                     .arg(w->objectName())
                                     .arg(room)
                                     .arg(needed)));
            }
            for (QWidget* other : controls) {
                QVERIFY2(other == w || !inForm(other).intersects(inForm(w)),
                         qPrintable(w->objectName() + QStringLiteral(" covers ") + other->objectName()));
            }
        }
    }

    // The context menus come from Qt, in German.
    void contextMenusAreGerman_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("entries");
        const QStringList editing{QStringLiteral("&Rückgängig\tStrg+Z"),    QStringLiteral("Wieder&herstellen\tStrg+Y"),
                                  QStringLiteral("&Ausschneiden\tStrg+X"),  QStringLiteral("&Kopieren\tStrg+C"),
                                  QStringLiteral("Einf&ügen\tStrg+V"),      QStringLiteral("Löschen"),
                                  QStringLiteral("Alles auswählen\tStrg+A")};
        QTest::newRow("motor steps") << "Edit1" << editing;
        QTest::newRow("thread selector") << "ComboBox2" << editing;
        QTest::newRow("GRBL box") << "Memo1" << editing;
    }
    void contextMenusAreGerman() {
        QFETCH(QString, control);
        QMenu* menu = openContextMenu(control);
        QVERIFY(menu);
        QStringList shown;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) shown << action->text();
        menu->close();
        QTEST(shown, "entries");
    }

    // Every window and menu of the program shows the form's face, as the
    // platform resolves it (where the platform's own default face is
    // missing, Qt falls back to whatever it finds, a serif under wine).
    void windowsAndMenusUseTheFormsFace_data() {
        QTest::addColumn<QString>("shown");
        QTest::newRow("error box text") << "error box text";
        QTest::newRow("error box button") << "error box button";
        QTest::newRow("field's menu") << "Edit1";
        QTest::newRow("selector's menu") << "ComboBox2";
        QTest::newRow("result box's menu") << "Memo1";
        QTest::newRow("tooltip") << "tooltip";
    }
    void windowsAndMenusUseTheFormsFace() {
        QFETCH(QString, shown);
        const QString face = QFontInfo(form->font()).family();
        QCOMPARE(face, QStringLiteral("Tahoma"));
        QString resolved;
        if (shown.startsWith(QLatin1String("error box"))) {
            talvero::ErrorBox box(QStringLiteral("'x' ist kein gültiger Integerwert."), QStringLiteral("Talvero"),
                                  form);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QWidget* part = shown.endsWith(QLatin1String("text"))
                                      ? static_cast<QWidget*>(box.findChild<talvero::MessageView*>())
                                      : box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            resolved = QFontInfo(part->font()).family();
        } else if (shown == QLatin1String("tooltip")) {
            QWidget* target = edit("Edit1");
            QToolTip::showText(target->mapToGlobal(QPoint(5, 5)), target->toolTip(), target);
            QWidget* tip = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
            QVERIFY(tip);
            resolved = QFontInfo(tip->font()).family();
            QToolTip::hideText();
        } else {
            QMenu* menu = openContextMenu(shown);
            QVERIFY(menu);
            resolved = QFontInfo(menu->font()).family();
            menu->close();
        }
        QCOMPARE(resolved, face);
    }

    // Lines of text follow one another at the designed 13 px.
    void linesKeepTheDesignedPitch_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("GRBL box") << "Memo1";
        QTest::newRow("EstlCAM box") << "Memo2";
        QTest::newRow("thread list") << "ComboBox2";
        QTest::newRow("microstepping list") << "ComboBox1";
    }
    void linesKeepTheDesignedPitch() {
        QFETCH(QString, control);
        QList<int> tops;
        if (auto* box = form->findChild<ResultBox*>(control)) {
            box->setPlainText(QStringLiteral("1\n2\n3"));
            QTextCursor cursor(box->document());
            for (int line = 0; line < 3; ++line) {
                tops << box->cursorRect(cursor).top();
                cursor.movePosition(QTextCursor::NextBlock);
            }
        } else {
            auto* list = selector(qPrintable(control));
            list->showPopup();
            for (int row = 0; row < 3; ++row) tops << list->view()->visualRect(list->model()->index(row, 0)).top();
            list->hidePopup();
        }
        QCOMPARE(tops[1] - tops[0], 13);
        QCOMPARE(tops[2] - tops[1], 13);
    }

    // What a frame draws (its line and its caption) is neither covered nor
    // touched by any control inside it or beside it.
    void framesStayClearOfTheirControls_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("Achsendaten") << "GroupBox1";
        QTest::newRow("Antriebsart") << "RadioGroup1";
        QTest::newRow("GRBL-Parameter") << "GroupBox2";
        QTest::newRow("EstlCAM Parameter") << "GroupBox3";
    }
    void framesStayClearOfTheirControls() {
        QFETCH(QString, frame);
        auto* box = control<QGroupBox>(qPrintable(frame));
        QImage drawn(box->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        box->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());  // the frame alone
        QList<QWidget*> near = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* sibling : box->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (sibling != box && !qobject_cast<QGroupBox*>(sibling)) near << sibling;
        int linePixels = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(drawn.pixel(x, y)) == 0) continue;
                ++linePixels;
                for (QWidget* w : near) {
                    const QRect r = w->parentWidget() == box ? w->geometry() : w->geometry().translated(-box->pos());
                    QVERIFY2(!r.adjusted(-1, -1, 1, 1).contains(x, y),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(w->objectName()).arg(x).arg(y)));
                }
            }
        }
        QVERIFY(linePixels > 2 * (box->width() + box->height()));  // the frame was drawn
    }

    // Every input and button explains itself: the mouse resting on it, on
    // a selector's text part or its drop-down button too, shows its tooltip.
    void hoverShowsTheTooltip_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Edit1", "ComboBox1", "RadioButton1", "RadioButton2", "Edit2", "ComboBox2",
                                 "ComboBox3", "Edit3", "Button1", "Button2", "Button3"})
            QTest::newRow(name) << name;
    }
    void hoverShowsTheTooltip() {
        QFETCH(QString, control);
        QWidget* hovered = form->findChild<QWidget*>(control);
        QVERIFY(!hovered->toolTip().isEmpty());
        for (const QPoint at : {hovered->rect().center(), QPoint(hovered->width() - 3, hovered->height() / 2)}) {
            QWidget* target = hovered;
            QPoint local = at;
            while (QWidget* child = target->childAt(local)) {  // the innermost widget there gets the event
                local = child->mapFrom(target, local);
                target = child;
            }
            QToolTip::showText(QPoint(), QStringLiteral("-"));  // a tip the hover must replace
            QHelpEvent event(QEvent::ToolTip, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &event);
            // once a platform's roll or fade has shown it; the waiting function rather than
            // QTRY_VERIFY, whose expansion in Qt 6.8 narrows its own timeout
            QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
            QVERIFY2(QToolTip::text() == hovered->toolTip(), target->metaObject()->className());
        }
        QToolTip::hideText();
    }

    // Without a window manager the window is never activated, so no focus
    // event highlights the microstepping selector's text: the start does.
    // Typed at once, 16x replaces the 8x: 200 × 16 / (16 × 3) = 66.667.
    void startHighlightsBeforeAnyActivation() {
        TForm1 unshown;
        auto* box = unshown.findChild<Selector*>(QStringLiteral("ComboBox1"));
        auto* calc = unshown.findChild<PushButton*>(QStringLiteral("Button1"));
        auto* grbl = unshown.findChild<ResultBox*>(QStringLiteral("Memo1"));
        QVERIFY(box && calc && grbl);
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("8x"));
        QTest::keyClicks(box->lineEdit(), QStringLiteral("16x"));
        const auto seen = runAndCloseErrorBoxes([&] { calc->click(); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(grbl->toPlainText(), QStringLiteral("66.667 step/mm\n"));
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
};

int main(int argc, char** argv) { return runWindowTest<WindowLayoutTest>(argc, argv, "window_layout_test"); }
#include "window_layout_test.moc"
