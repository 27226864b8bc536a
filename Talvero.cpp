// Talvero: steps per millimetre for stepper-motor CNC axes.
// Start-up and end: one window, the event loop until it is closed.

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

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

}  // namespace

int main(int argc, char* argv[]) {
    // The program takes no command line, and Qt gets none of it either: its
    // options (-style, -qwindowtitle, -reverse, ...) would change the window.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationVersion(QStringLiteral(TALVERO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.talvero.Talvero"));
    talvero::loadGermanPlatformTexts(application);
    QApplication::setWindowIcon(windowIcon());
    talvero::TForm1 form;
    form.show();
    return QApplication::exec();
}
