#include "formfont.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <QtEndian>

namespace talvero {

namespace {

constexpr int kDesignedLineHeight = 13;
// The Tahoma-metric font: the copy beside the program (the Windows package
// ships one), else Debian's fonts-wine.
QString tahomaMetricFontFile() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
    return QFile::exists(beside) ? beside : QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
}

int scaled(int value, int lineHeight) {
    return static_cast<int>(std::lround(static_cast<double>(value) * lineHeight / kDesignedLineHeight));
}

// Where the form's family comes from.
enum class TahomaSource { System, MetricFont, None };

TahomaSource tahomaSource() {
    static const TahomaSource source = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return TahomaSource::System;
        QFile file(tahomaMetricFontFile());
        if (!file.open(QIODevice::ReadOnly)) return TahomaSource::None;
        const int id = QFontDatabase::addApplicationFontFromData(withWindowsLineMetrics(file.readAll()));
        return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Tahoma"))
                   ? TahomaSource::MetricFont
                   : TahomaSource::None;
    }();
    return source;
}

// Frames and buttons drawn as the designed window has them. A frame's line
// runs through the middle of its caption, which interrupts it a little way
// in from the left, so the controls placed below the caption lie clear
// inside the frame. A button's caption may run up to its bevel, as Windows
// draws it: styles with wider inner margins would clip "ShapeOko X/Y" in
// its designed 75 px.
class DesignedControlStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        const QRect contents = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_PushButtonContents) return contents;
        const QRect inside = option->rect.adjusted(kButtonBevel, kButtonBevel, -kButtonBevel, -kButtonBevel);
        return QRect(inside.left(), contents.top(), inside.width(), contents.height()).united(contents);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) return QProxyStyle::subControlRect(control, option, part, widget);
        const QFontMetrics& metrics = box->fontMetrics;
        const int captionHeight = metrics.height();
        const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, 0);
        switch (part) {
            case SC_GroupBoxFrame: return frame;
            case SC_GroupBoxLabel: {
                if (box->text.isEmpty()) return {};
                const int indent = scaled(kCaptionIndent, captionHeight);
                const int width = metrics.horizontalAdvance(box->text) + 2 * kCaptionPadding;
                return {box->rect.left() + indent, box->rect.top(), std::min(width, box->rect.width() - 2 * indent),
                        captionHeight};
            }
            case SC_GroupBoxContents: return frame.adjusted(1, captionHeight - captionHeight / 2, -1, -1);
            default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->save();
        painter->setPen(box->palette.color(QPalette::Window).darker(140));
        const int top = frame.top();
        if (caption.isEmpty()) {
            painter->drawLine(frame.topLeft(), frame.topRight());
        } else {
            painter->drawLine(QPoint(frame.left(), top), QPoint(caption.left() - 1, top));
            painter->drawLine(QPoint(caption.right() + 1, top), QPoint(frame.right(), top));
        }
        painter->drawLine(frame.topLeft(), frame.bottomLeft());
        painter->drawLine(frame.topRight(), frame.bottomRight());
        painter->drawLine(frame.bottomLeft(), frame.bottomRight());
        painter->restore();
        if (caption.isEmpty()) return;
        drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                     (box->state & State_Enabled) != 0, box->text, QPalette::WindowText);
        if (box->state & State_HasFocus) {  // a frame reached by the arrow keys
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*box);
            focus.rect = caption;
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

private:
    static constexpr int kCaptionIndent = 8;   // from the frame's left edge, at the designed size
    static constexpr int kCaptionPadding = 2;  // on each side of the caption text
    static constexpr int kButtonBevel = 2;     // a button's raised edge
};

// Every frame and button of the form draws through one DesignedControlStyle.
void styleControls(QWidget& form) {
    // The style is no QObject subclass of its own (no Q_OBJECT), so Qt's
    // typed lookup cannot tell it from any other proxy style: ask the C++
    // type of each direct child instead.
    DesignedControlStyle* style = nullptr;
    for (QObject* child : form.children()) {
        if ((style = dynamic_cast<DesignedControlStyle*>(child))) break;
    }
    if (!style) {
        style = new DesignedControlStyle;
        style->setParent(&form);
    }
    for (QGroupBox* frame : form.findChildren<QGroupBox*>()) frame->setStyle(style);
    for (QPushButton* button : form.findChildren<QPushButton*>()) button->setStyle(style);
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

QByteArray withWindowsLineMetrics(QByteArray font) {
    const auto size = static_cast<std::size_t>(font.size());
    auto* data = reinterpret_cast<uchar*>(font.data());
    const auto u16 = [&](std::size_t at) { return at + 2 <= size ? qFromBigEndian<quint16>(data + at) : 0U; };
    const auto u32 = [&](std::size_t at) { return at + 4 <= size ? qFromBigEndian<quint32>(data + at) : 0U; };
    // The table directory: tag, checksum, offset, length per table.
    std::size_t os2 = 0, head = 0, eblc = 0;
    const unsigned tables = u16(4);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * std::size_t{i};
        if (entry + 16 > size) return font;
        const QByteArrayView tag(font.constData() + entry, 4);
        const std::size_t offset = u32(entry + 8);
        if (tag == "OS/2") os2 = offset;
        if (tag == "head") head = offset;
        if (tag == "EBLC") eblc = offset;
    }
    const unsigned unitsPerEm = head ? u16(head + 18) : 0;
    if (!os2 || !unitsPerEm || !eblc) return font;
    const unsigned winAscent = u16(os2 + 74), winDescent = u16(os2 + 76);
    // fsSelection bit 7, USE_TYPO_METRICS, makes DirectWrite take its lines
    // from the typographic ascent (at 8 pt 8 + 2 px): cleared, every engine
    // takes Windows' winAscent and winDescent.
    constexpr unsigned kUseTypoMetrics = 1U << 7;
    if (const unsigned selection = u16(os2 + 62); selection & kUseTypoMetrics) {
        qToBigEndian(static_cast<quint16>(selection & ~kUseTypoMetrics), data + os2 + 62);
    }
    // Each strike: 48 bytes, its horizontal line metrics (ascender and
    // descender, signed bytes) at 16 and 17, its size in pixels at 45.
    const std::size_t strikes = u32(eblc + 4);
    for (std::size_t i = 0; i < strikes; ++i) {
        const std::size_t strike = eblc + 8 + 48 * i;
        if (strike + 48 > size) break;
        const unsigned ppem = data[strike + 45];
        const long ascent = std::lround(double(winAscent) * ppem / unitsPerEm);
        const long descent = std::lround(double(winDescent) * ppem / unitsPerEm);
        if (ascent > 127 || descent > 128) continue;
        data[strike + 16] = static_cast<uchar>(static_cast<qint8>(ascent));
        data[strike + 17] = static_cast<uchar>(static_cast<qint8>(-descent));
    }
    return font;
}

void applyDesignedFont(QWidget& form) {
    QFont font = form.font();
    const TahomaSource source = tahomaSource();
    const bool designedFamily = source != TahomaSource::None;
    if (!designedFamily) font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // The Tahoma-metric font's glyphs are as wide as Tahoma's when hinted
    // only vertically (Linux's default). Full hinting, the default of Qt's
    // Windows font engines, widens captions by up to 8 px and they no
    // longer fit.
    if (source == TahomaSource::MetricFont) font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0)));
    layOutForFont(form, font, designedFamily);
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
