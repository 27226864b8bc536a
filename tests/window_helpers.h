#pragma once
// Helpers shared by the window tests: reading and closing the real error
// box, and picking an entry the way the drop-down list does.

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include "errorbox.h"
#include "selector.h"

// What the error boxes showed, read from the real boxes, which are then
// closed with Enter.
struct SeenBox {
    int count = 0;
    QString text, title;
    QStringList buttons;     // the captions of its buttons
    bool errorIcon = false;  // it shows the style's error icon
    QWidget* owner = nullptr;
    QRect frame, available;  // the box with its window frame; the screen's available area
    QRect icon, ok, view;    // the icon, OK and the text, in the box
    bool iconShown = false, okShown = false;
    QStringList lines;       // the text as the box wraps it
    int widestLine = 0;      // the widest of them, drawn, without trailing blanks
    int textWidth = 0;       // the width the view gives a line
    int reachableLines = 0;  // how many lines scrolling can bring into sight
};

template <typename Action>
SeenBox runAndCloseErrorBoxes(Action action) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<talvero::ErrorBox*>(QApplication::activeModalWidget())) {
            ++seen.count;
            seen.text = box->findChild<talvero::MessageView*>()->text();
            seen.title = box->windowTitle();
            seen.buttons.clear();
            for (QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons()) seen.buttons << b->text();
            auto* icon = box->findChild<QLabel*>(QStringLiteral("icon"));
            const int size = icon->pixmap().width();
            seen.errorIcon = !icon->pixmap().isNull() &&
                             icon->pixmap().toImage() ==
                                 box->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size).toImage();
            seen.owner = box->parentWidget();
            seen.frame = box->frameGeometry();
            seen.available = box->screen()->availableGeometry();
            seen.icon = icon->geometry();
            seen.iconShown = icon->isVisible();
            QPushButton* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            seen.ok = ok->geometry().translated(ok->parentWidget()->mapTo(box, QPoint()));
            seen.okShown = ok->isVisible();
            auto* view = box->findChild<talvero::MessageView*>();
            seen.view = view->geometry();
            seen.lines = view->lines();
            seen.widestLine = 0;
            for (const QString& line : seen.lines) {
                QString drawn = line;
                while (drawn.endsWith(u' ')) drawn.chop(1);
                seen.widestLine = std::max(seen.widestLine, view->fontMetrics().horizontalAdvance(drawn));
            }
            seen.textWidth = view->textWidth();
            seen.reachableLines = view->verticalScrollBar()->maximum() + view->verticalScrollBar()->pageStep();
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
