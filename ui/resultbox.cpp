#include "resultbox.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QTextCursor>

#include "speech.h"

namespace talvero {

ResultBox::ResultBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void ResultBox::addLine(const QString& line) {
    const QString current = toPlainText();
    QString added = line + u'\n';
    if (!current.isEmpty() && !current.endsWith(u'\n')) added.prepend(u'\n');
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(added);
    // The insertion pushed the box's caret to the end; the box's own caret
    // moves only while it has no focus, where no screen reader follows it.
    if (!hasFocus()) moveCursor(QTextCursor::Start);
}

QString ResultBox::spokenContents() const {
    return accessibleName() + QStringLiteral(": ") + spokenText(toPlainText(), speechLanguage());
}

void ResultBox::keyPressEvent(QKeyEvent* event) {
    // Qt makes Shift+Enter a line separator inside the line and ignores
    // Ctrl+Enter: every Enter is a line break here.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == Qt::NoModifier) {
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ResultBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    text.replace(QChar::LineSeparator, u'\n');
    insertPlainText(text);
}

}  // namespace talvero
