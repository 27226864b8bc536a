#include "formfont.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace talvero {

namespace {

constexpr int kDesignedLineHeight = 13;
constexpr const char* kTahomaMetricFont = "/usr/share/wine/fonts/tahoma.ttf";

bool tahomaAvailable() {
    static const bool available = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return true;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaMetricFont));
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma"));
    }();
    return available;
}

int scaled(int value, int lineHeight) {
    return static_cast<int>(std::lround(static_cast<double>(value) * lineHeight / kDesignedLineHeight));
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

}  // namespace

void applyDesignedFont(QWidget& form) {
    QFont font = form.font();
    const bool designedFamily = tahomaAvailable();
    if (!designedFamily) font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0)));
    layOutForFont(form, font, designedFamily);
}

void layOutForFont(QWidget& form, const QFont& font, bool designedFamily) {
    form.setFont(font);
    const QList<QWidget*> controls = designedControls(form);

    // Tahoma's widths are what the layout was made with (the Tahoma-metric
    // font matches them, though it reports a smaller line height): only
    // another family rescales the layout by its line height.
    const int lineHeight = QFontMetrics(font).height();
    if (!designedFamily && lineHeight != kDesignedLineHeight) {
        for (QWidget* w : controls) {
            const QRect r = w->geometry();
            const bool fontHigh = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            w->setGeometry(scaled(r.x(), lineHeight), scaled(r.y(), lineHeight), scaled(r.width(), lineHeight),
                           fontHigh ? w->sizeHint().height() : scaled(r.height(), lineHeight));
        }
        form.resize(scaled(form.width(), lineHeight), scaled(form.height(), lineHeight));
    }

    // Labels size themselves to their caption, keeping their top-left corner.
    for (QWidget* w : controls) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        }
    }
}

}  // namespace talvero
