// The handlers that calculate hand their failure on to the error box: a
// failed click shows exactly one box, with the failure's text, a click that
// calculates shows none, and the window goes on either way.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "Unit1.h"
#include "window_helpers.h"

class HandlerTest : public QObject {
    Q_OBJECT

private slots:
    // Every button reads the pitch, which neither preset writes.
    void buttonShowsItsFailure_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("shown");  // the box's text; empty: no box
        const QString failed = QStringLiteral("'1,25' ist kein gültiger Gleitkommawert.");
        for (const char* button : {"Button1", "Button2", "Button3"}) {
            QTest::addRow("%s, failure", button) << button << "1,25" << failed;
            QTest::addRow("%s, calculated", button) << button << "1.25" << QString();
        }
    }
    void buttonShowsItsFailure() {
        QFETCH(QString, button);
        QFETCH(QString, pitch);
        QFETCH(QString, shown);
        talvero::TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* field = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        auto* pressed = form.findChild<QPushButton*>(button);
        auto* grbl = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(field && pressed && grbl);
        field->setText(pitch);

        const SeenBox seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(pressed, Qt::LeftButton); });
        QCOMPARE(seen.count, shown.isEmpty() ? 0 : 1);
        QCOMPARE(seen.text, shown);
        if (seen.count == 1) QCOMPARE(seen.owner, &form);
        QCOMPARE(grbl->toPlainText().isEmpty(), !shown.isEmpty());  // nothing calculated before
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(HandlerTest)
#include "handler_test.moc"
