#pragma once
// Helpers shared by the window tests: reading and closing the real error
// box, and picking an entry the way the drop-down list does.

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "controls.h"

// What the error boxes showed, read from the real boxes, which are then
// closed with Enter.
struct SeenBox {
    int count = 0;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
    QWidget* owner = nullptr;
};

template <typename Action>
SeenBox runAndCloseErrorBoxes(Action action) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++seen.count;
            seen.text = box->text();
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.format = box->textFormat();
            seen.owner = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);  // OK is the box's default
        }
    });
    poll.start();
    action();
    QCoreApplication::processEvents();
    return seen;
}

// Picks an entry the way the drop-down list does: open it, move, Enter.
inline void pickFromList(talvero::Selector* box, int row) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

inline void pickFromList(talvero::Selector* box, const QString& entry) { pickFromList(box, box->findText(entry)); }
