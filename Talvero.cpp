// Talvero: steps per millimetre for stepper-motor CNC axes.
// Start-up and end: one window, the event loop until it is closed.

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "Unit1.h"
#include "translation.h"

int main(int argc, char* argv[]) {
    // The program takes no command line, and Qt gets none of it either: its
    // options (-style, -qwindowtitle, -reverse, ...) would change the window.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationVersion(QStringLiteral(TALVERO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.talvero.Talvero"));
    talvero::loadGermanPlatformTexts(application);
    talvero::TForm1 form;
    form.show();
    // Decoding the icon images would hold up the window by a few
    // milliseconds: it follows as the first thing the event loop does.
    QTimer::singleShot(0, [] {
        QIcon icon;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/%1.png").arg(size));
        QApplication::setWindowIcon(icon);
    });
    return QApplication::exec();
}
