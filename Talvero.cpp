// Talvero: steps per millimetre for stepper-motor CNC axes.
// Start-up and end: one window, the event loop until it is closed.

#include <QApplication>

#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    const int status = QApplication::exec();
    Form1 = nullptr;
    return status;
}
