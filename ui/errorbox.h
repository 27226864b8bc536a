#pragma once
// How a failure reaches the user: the error box that stands in for the
// default handling of an unhandled error, and the one place that catches.

#include <QString>
#include <stdexcept>
#include <string>

class QWidget;

// Raised by the window's calculation; ends the handler it happens in.
// message() is the whole message: a field's text may hold a NUL, which
// what() would cut off.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(const std::string& message) : std::runtime_error(message), message_(message) {}
    [[nodiscard]] const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// The program's title: the executable's file name without its folder, cut
// at its first '.', every character after the first in lower case
// ("/opt/TALVERO.EXE" gives "Talvero").
QString applicationTitle(const QString& executablePath);

// The box text: the message, with a full stop added when its last
// character's code is above that of '.'.
QString errorBoxText(const QString& message);

// Shows a modal error box owned by owner: error icon, OK only, the message
// as plain text (never markup), the application title as caption.
void showErrorBox(QWidget* owner, const QString& message);

// Runs an event handler; a CalcError it raises is shown in the error box and
// goes no further, so no exception ever reaches Qt's event loop.
template <typename Handler>
void runHandler(QWidget* owner, Handler&& handler) {
    try {
        handler();
    } catch (const CalcError& error) {
        showErrorBox(owner, QString::fromStdString(error.message()));
    }
}
