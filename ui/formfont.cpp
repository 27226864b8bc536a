#include "formfont.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "designedstyle.h"
#include "fontfile.h"

namespace talvero {

namespace {

// Where the form's family comes from.
enum class TahomaSource { System, MetricFont, None };

// A Tahoma-metric font shipped beside the program (the Windows package
// ships one) is the font the window was proved with, and it wins over the
// system's Tahoma: a Windows font database may name a Tahoma that Qt's
// FreeType engine has no file for, or hint another one wider. Without one,
// the system's Tahoma serves, else Debian's fonts-wine.
TahomaSource tahomaSource() {
    static const TahomaSource source = [] {
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
        const bool ships = QFile::exists(shipped);
        if (!ships && QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return TahomaSource::System;
        QFile file(ships ? shipped : QStringLiteral(TALVERO_TAHOMA_METRIC_FONT));
        if (!file.open(QIODevice::ReadOnly)) return TahomaSource::None;
        const int id = QFontDatabase::addApplicationFontFromData(withWindowsLineMetrics(file.readAll()));
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma"))
                   ? TahomaSource::MetricFont
                   : TahomaSource::None;
    }();
    return source;
}

// Every frame, button, field, radio button and result box of the form
// draws through the designed style (the selectors take it themselves).
void styleControls(QWidget& form) {
    for (QGroupBox* frame : form.findChildren<QGroupBox*>()) frame->setStyle(designedStyle());
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) button->setStyle(designedStyle());
    for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(field->parentWidget())) field->setStyle(designedStyle());
    }
    for (QPlainTextEdit* box : form.findChildren<QPlainTextEdit*>()) box->setStyle(designedStyle());
}

// The designed controls: children of the window and of its frames (not the
// inner parts of a selector or a result box).
QList<QWidget*> designedControls(QWidget& form) {
    QList<QWidget*> controls;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        if (parent == &form || qobject_cast<QGroupBox*>(parent)) controls.append(w);
    }
    return controls;
}

struct DesignedFont {
    QFont font;
    bool designedFamily = false;
};

// The font the form's description names, as it was designed. A font that
// is designed already comes back as it is.
DesignedFont designedFont(QFont font) {
    const TahomaSource source = tahomaSource();
    const bool designedFamily = source != TahomaSource::None;
    if (!designedFamily) font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // The Tahoma-metric font's glyphs are as wide as Tahoma's when hinted
    // only vertically (Linux's default). Full hinting, the default of Qt's
    // Windows font engines, widens captions by up to 8 px and they no
    // longer fit.
    if (source == TahomaSource::MetricFont) font.setHintingPreference(QFont::PreferVerticalHinting);
    if (font.pixelSize() <= 0) font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0)));
    return {font, designedFamily};
}

// Watching the form: a font set on it gives way to the designed one at once.
class DesignedFontOnArrival : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange && !replacing_) {
            auto& form = static_cast<QWidget&>(*watched);
            replacing_ = true;
            form.setFont(designedFont(form.font()).font);
            replacing_ = false;
        }
        return false;
    }

private:
    bool replacing_ = false;
};

}  // namespace

void setUpInDesignedFont(QWidget& form, const std::function<void()>& setUp) {
    DesignedFontOnArrival onArrival;
    form.installEventFilter(&onArrival);
    setUp();
    form.removeEventFilter(&onArrival);
    const DesignedFont designed = designedFont(form.font());
    // Every other window and menu (error box, context menus, tooltips)
    // shows the form's face too: the platform's default face may be missing
    // (wine has no "MS Shell Dlg"), and Qt then falls back to a serif.
    QApplication::setFont(designed.font);
    layOutForFont(form, designed.font, designed.designedFamily);
}

void layOutForFont(QWidget& form, const QFont& font, bool designedFamily) {
    form.setFont(font);
    styleControls(form);
    const QList<QWidget*> controls = designedControls(form);

    // Tahoma's metrics are what the layout was made with (the Tahoma-metric
    // font matches them once its line metrics are mended): only another
    // family rescales the layout by its line height.
    const int lineHeight = QFontMetrics(font).height();
    if (!designedFamily && lineHeight != kDesignedLineHeight) {
        const auto scaled = [lineHeight](int designed) { return scaledToLineHeight(designed, lineHeight); };
        for (QWidget* w : controls) {
            const QRect r = w->geometry();
            const bool fontHigh = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            w->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()),
                           fontHigh ? w->sizeHint().height() : scaled(r.height()));
        }
        form.resize(scaled(form.width()), scaled(form.height()));
    }

    // Labels size themselves to their caption, keeping their top-left corner.
    for (QWidget* w : controls) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        }
    }
}

}  // namespace talvero
