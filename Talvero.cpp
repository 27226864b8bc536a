// Talvero: steps per millimetre for stepper-motor CNC axes.
// Start-up and end: one window, the event loop until it is closed.

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

#include "Unit1.h"
#include "translation.h"

namespace {

// The window's own icon, in the two sizes window managers take from a
// window (title bars and window lists: 16 and 32 px); launchers and task
// bars show the desktop entry's themed icon, Windows the executable's. The
// images are read as the PNG files they are: left to guess their format,
// Qt would first load every image plugin of the system to ask it.
QIcon windowIcon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// While Qt connects to the desktop. Without one (no display, no Wayland
// compositor, nothing Qt can draw on) Qt gives up with a fatal message in
// English that advises reinstalling, and aborts, which leaves a core dump.
// Instead the user reads in German what is missing, below it what Qt found
// on the way (which display it tried), and the program ends with a plain
// failure status. What Qt says on the way to a window that opens is passed
// on as before, once it is known to open.
QStringList qtSaid;
QtMessageHandler passOn = nullptr;

void whileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtSaid.append(qFormatLogMessage(type, context, message));
        return;
    }
    // Qt has given up; its advice to reinstall is no help.
    std::fputs("Talvero braucht eine Desktop-Sitzung (X11 oder Wayland) und hat hier keine gefunden.\n", stderr);
    for (const QString& said : std::as_const(qtSaid)) std::fprintf(stderr, "  Qt: %s\n", qPrintable(said));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The program takes no command line, and Qt gets none of it either: its
    // options (-style, -qwindowtitle, -reverse, ...) would change the window.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argv[0], nullptr};
    passOn = qInstallMessageHandler(whileConnecting);
    QApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(passOn);
    for (const QString& said : std::as_const(qtSaid)) std::fprintf(stderr, "%s\n", qPrintable(said));
    QApplication::setApplicationVersion(QStringLiteral(TALVERO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.talvero.Talvero"));
    talvero::loadGermanPlatformTexts(application);
    QApplication::setWindowIcon(windowIcon());
    talvero::TForm1 form;
    form.show();
    // The window takes the keyboard as it opens, as on the desktop it was
    // designed for: without a window manager (a kiosk, a machine's panel)
    // nothing else gives it the input focus, and keys would reach it only
    // while the pointer rests on it.
    form.activateWindow();
    return QApplication::exec();
}
