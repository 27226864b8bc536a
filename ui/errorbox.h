#pragma once
// How a failure reaches the user: the error box that stands in for the
// default handling of an unhandled error, and the one place that shows an
// event handler's failure in it.

#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include "outcome.h"

class QWidget;

namespace talvero {

// The program's title: the executable's file name without its folder, cut
// at its first '.', every character after the first in lower case
// ("/opt/TALVERO.EXE" gives "Talvero").
QString applicationTitle(const QString& executablePath);

// A message as plain text, wrapped into lines of the view's width: after a
// blank where one is near, anywhere inside a word longer than a line, and
// at each line feed. It scrolls by lines where it is longer than the view,
// and only the lines in sight are ever laid out, so a text of a million
// characters shows as fast as a short one (Qt's own text layout takes
// seconds for such a paragraph, minutes without blanks).
// A line's width is the sum of its characters' advances, each UTF-16 unit
// (a surrogate pair as one) measured on its own, without shaping (the font
// is drawn without kerning too): exact for the Latin text of the messages;
// where shaping joins or combines characters (Arabic, combining accents)
// the drawn line may be narrower or wider than measured, and a line may
// break between a character and its combining mark.
class MessageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit MessageView(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] const QString& text() const { return text_; }
    // The size that shows the text wrapped at most maxTextWidth wide, all
    // lines in sight (frame and margins included, no scroll bar).
    [[nodiscard]] QSize sizeFor(int maxTextWidth);
    // The lines as shown at the current width, without the line feeds.
    [[nodiscard]] QStringList lines() const;
    // The pitch of the lines and the widest width a line may take now.
    [[nodiscard]] int linePitch() const;
    [[nodiscard]] int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Line {
        int start, length;
    };
    // Wraps the text at width; returns the widest line's width.
    int wrap(int width);
    qreal advance(const QFontMetricsF& metrics, int index, int* length);
    void updateScrollRange();

    QString text_;
    std::vector<Line> lines_;
    std::vector<float> advances_;  // per UTF-16 unit, -1 until measured
    int wrappedAt_ = -1;
    int widestWrapped_ = 0;
};

// The modal error box: the error icon, the text (MessageView), and OK.
// It never grows beyond the available area of the screen its owner is on,
// window frame included. Ctrl+C copies the whole text wherever the focus
// is in the box.
class ErrorBox : public QDialog {
    Q_OBJECT
public:
    ErrorBox(const QString& text, const QString& title, QWidget* owner);

    [[nodiscard]] const QString& text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitIntoScreen();

    MessageView* message_;
};

// Shows a modal error box owned by owner: error icon, OK only, the box text
// of the message (errorBoxText, axis.h; the message in UTF-8) as plain text,
// never markup, the application title as caption. Once it is closed the
// owner's window is active again, with the focus where it was.
void showErrorBox(QWidget* owner, const std::string& message);

// Runs an event handler that can fail; its failure is shown in the error
// box and goes no further.
template <typename Handler>
void runHandler(QWidget* owner, Handler&& handler) {
    if (const Outcome outcome = handler(); !outcome) showErrorBox(owner, outcome.error().message);
}

}  // namespace talvero
