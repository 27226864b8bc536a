// The comparison for the start-up benchmark: Talvero's window built from
// the same Qt widgets in plain Qt code, without our form description,
// control layer or calculation core. The same font at the same size, from
// the same place (the copy beside the program, else the system's Tahoma,
// else Debian's fonts-wine), but loaded from its file as it is: Talvero
// mends its line metrics first, and loads Qt's German texts, which this
// leaves out.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <typename W>
W* place(QWidget* parent, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setGeometry(x, y, w, h);
    return widget;
}

QComboBox* selector(QWidget* parent, int x, int y, int w, const QStringList& entries) {
    auto* box = place<QComboBox>(parent, x, y, w, 21);
    box->setEditable(true);
    box->addItems(entries);
    return box;
}

void label(QWidget* parent, int x, int y, int w, const char* text) {
    place<QLabel>(parent, x, y, w, 13)->setText(QString::fromUtf8(text));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
    if (QFile::exists(shipped)) {
        QFontDatabase::addApplicationFont(shipped);
    } else if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        QFontDatabase::addApplicationFont(QStringLiteral(TALVERO_TAHOMA_METRIC_FONT));
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.resize(450, 284);

    auto* axis = place<QGroupBox>(&window, 4, 4, 357, 165);
    axis->setTitle(QStringLiteral("Achsendaten"));
    place<QGroupBox>(axis, 8, 71, 341, 86)->setTitle(QStringLiteral("Antriebsart"));
    label(axis, 8, 44, 66, "Microstepping");
    label(axis, 8, 17, 135, "Motor Steps pro Umdrehung");
    label(axis, 112, 97, 42, "Steigung");
    label(axis, 220, 124, 22, "Pully");
    label(axis, 112, 125, 15, "Art");
    label(axis, 312, 127, 30, "Zähne");
    selector(axis, 149, 44, 41, {"1x", "2x", "4x", "8x", "16x", "32x"})->setCurrentIndex(3);
    place<QLineEdit>(axis, 149, 17, 53, 21)->setText(QStringLiteral("200"));
    place<QRadioButton>(axis, 20, 96, 73, 17)->setText(QStringLiteral("Gewinde"));
    auto* belt = place<QRadioButton>(axis, 20, 124, 81, 17);
    belt->setText(QStringLiteral("Zahnriemen"));
    belt->setChecked(true);
    place<QLineEdit>(axis, 160, 97, 49, 21)->setText(QStringLiteral("1.25"));
    selector(axis, 215, 97, 82, {"M8 (1.25)", "TR10x2", "TR12x3"});
    selector(axis, 144, 124, 65, {"HTD-3M", "GT2"});
    place<QLineEdit>(axis, 248, 124, 49, 21)->setText(QStringLiteral("16"));
    auto* grbl = place<QGroupBox>(&window, 8, 175, 173, 105);
    grbl->setTitle(QStringLiteral("GRBL-Parameter"));
    place<QPlainTextEdit>(grbl, 4, 16, 161, 81);
    auto* estlcam = place<QGroupBox>(&window, 187, 175, 174, 105);
    estlcam->setTitle(QStringLiteral("EstlCAM Parameter"));
    place<QPlainTextEdit>(estlcam, 3, 16, 162, 81);
    place<QPushButton>(&window, 367, 8, 75, 25)->setText(QStringLiteral("Rechnen"));
    place<QPushButton>(&window, 367, 84, 75, 25)->setText(QStringLiteral("ShapeOko X/Y"));
    place<QPushButton>(&window, 367, 115, 75, 25)->setText(QStringLiteral("ShapeOko Z"));

    window.show();
    return QApplication::exec();
}
