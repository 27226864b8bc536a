#include "designedstyle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionGroupBox>

namespace talvero {

namespace {

// The relative luminance of a colour and the contrast ratio of two, as
// accessibility guidelines define them (1:1 for equal colours, 21:1 for
// black on white).
double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Dark text on a light window: the palette the window was designed in.
bool isLight(const QPalette& palette) {
    return luminance(palette.color(QPalette::Window)) >= luminance(palette.color(QPalette::WindowText));
}

// Lines, outlines and marks need 3:1 against what they are drawn on: a
// little more for the rounding of darker(), and more for a radio button's
// circle, whose thin curve is smoothed into the pixels around it.
constexpr double kLineContrast = 3.2;
constexpr double kCircleContrast = 5.0;

// The styles derive their lines from the window colour, darkened by 140 %
// (Fusion's outline, our frames). In a light palette that is the designed
// look. In a dark one (light text on a dark window) a darker line vanishes
// into the window, and in a black high-contrast one darker black is black:
// there the line is the window colour moved towards the text colour until
// it stands out from the window, the fields and the buttons it lies
// between.
QColor lineColor(const QPalette& palette, double wanted = kLineContrast) {
    const QColor window = palette.color(QPalette::Window);
    const QColor designed = window.darker(140);
    const QColor text = palette.color(QPalette::WindowText);
    if (isLight(palette)) return designed;
    const auto weakest = [&](const QColor& line) {
        return std::min({contrast(line, window), contrast(line, palette.color(QPalette::Base)),
                         contrast(line, palette.color(QPalette::Button))});
    };
    QColor best = designed;
    for (int step = 0; step <= 64 && weakest(best) < wanted; ++step) {
        const double t = step / 64.0;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        best = QColor::fromRgbF(static_cast<float>(mix(window.redF(), text.redF())),
                                static_cast<float>(mix(window.greenF(), text.greenF())),
                                static_cast<float>(mix(window.blueF(), text.blueF())));
    }
    return best;
}

// The ring that shows the keyboard focus on a field, a selector or a button
// where the palette is not light. The styles darken the highlight colour
// for it, which in a dark palette sinks into the window (qt6ct's "darker"
// scheme: 1.8:1); here it is the highlight colour moved towards the text
// colour until it stands out from the window, the fields and the buttons
// (whose face is a gradient up from the button colour) by kLineContrast.
QColor focusRingColor(const QPalette& palette) {
    const QColor from = palette.color(QPalette::Highlight);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor around[] = {palette.color(QPalette::Window), palette.color(QPalette::Base),
                             palette.color(QPalette::Button), palette.color(QPalette::Button).lighter(130)};
    const auto weakest = [&](const QColor& ring) {
        double least = contrast(ring, around[0]);
        for (const QColor& c : around) least = std::min(least, contrast(ring, c));
        return least;
    };
    QColor best = from;
    for (int step = 0; step <= 64 && weakest(best) < kLineContrast; ++step) {
        const double t = step / 64.0;
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        best = QColor::fromRgbF(static_cast<float>(mix(from.redF(), text.redF())),
                                static_cast<float>(mix(from.greenF(), text.greenF())),
                                static_cast<float>(mix(from.blueF(), text.blueF())));
    }
    return best;
}

// Draws that ring along the edge of rect, over the style's own.
void drawFocusRing(QPainter* painter, const QRect& rect, const QPalette& palette) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(focusRingColor(palette), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->restore();
}

// A dotted rectangle in the text colour just inside rect.
void drawDottedFocus(QPainter* painter, const QRect& rect, const QPalette& palette) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Whether the keyboard focus shows on the control option draws: a field
// shows it whenever it has the focus, a button or a selector once the
// keyboard has moved the focus (as the styles have it).
bool showsKeyboardFocus(const QStyleOption* option, bool fromKeyboardOnly) {
    if (!(option->state & QStyle::State_HasFocus)) return false;
    return !fromKeyboardOnly || (option->state & QStyle::State_KeyboardFocusChange);
}

// The palette to hand the base style, whose lines then come out in
// lineColor: its window colour is the one that darkens to it. A light
// palette comes back as it is.
QPalette withVisibleLines(const QPalette& palette, double wanted) {
    const QColor window = palette.color(QPalette::Window);
    const QColor line = lineColor(palette, wanted);
    if (line == window.darker(140)) return palette;
    QPalette adjusted = palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        adjusted.setColor(group, QPalette::Window, line.lighter(140));
    return adjusted;
}

// Draws through draw with a copy of option (of the option type the element
// takes) whose palette has visible lines; false where option is not one.
template <typename Option, typename Draw>
bool drawWithVisibleLines(const QStyleOption* option, Draw draw, double wanted = kLineContrast) {
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed) return false;
    Option copy(*typed);
    copy.palette = withVisibleLines(copy.palette, wanted);
    draw(&copy);
    return true;
}

// The designed style over a base style. A style that paints the pictures
// of a desktop theme (Windows' visual styles) paints them as the theme has
// them, whatever the palette says: under a black high-contrast scheme with
// the visual style left on, white fields and buttons with the scheme's
// white text on them. So where the palette is not a light one, the
// designed style hands its controls to a second one over Fusion, which
// draws from the palette alone (as Qt advises for dark palettes on
// Windows); a light palette keeps the application's style.
class DesignedStyle : public QProxyStyle {
public:
    DesignedStyle(QStyle* base, std::unique_ptr<DesignedStyle> paletteStyle)
        : QProxyStyle(base), paletteStyle_(std::move(paletteStyle)) {}

    // The one over Fusion where option shows a palette that is not light;
    // none where this one draws it.
    const QStyle* paletteStyleFor(const QStyleOption* option) const {
        return paletteStyle_ && option && !isLight(option->palette) ? paletteStyle_.get() : nullptr;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option))
            return other->drawPrimitive(element, option, painter, widget);
        drawDesignedPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option)) return other->drawControl(element, option, painter, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option)) return other->subElementRect(element, option, widget);
        return designedSubElementRect(element, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option)) return other->subControlRect(control, option, part, widget);
        return designedSubControlRect(control, option, part, widget);
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option))
            return other->hitTestComplexControl(control, option, point, widget);
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option))
            return other->drawComplexControl(control, option, painter, widget);
        drawDesignedComplexControl(control, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option)) return other->pixelMetric(metric, option, widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (const QStyle* other = paletteStyleFor(option)) return other->sizeFromContents(type, option, size, widget);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    // The outlines of fields, result boxes, radio buttons and buttons.
    void drawDesignedPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
        const auto base = [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); };
        const bool dark = !isLight(option->palette);
        switch (element) {
            case PE_FrameLineEdit:
                if (drawWithVisibleLines<QStyleOptionFrame>(option, base)) {
                    if (dark && showsKeyboardFocus(option, false))
                        drawFocusRing(painter, option->rect, option->palette);
                    return;
                }
                break;
            case PE_Frame:
                if (drawWithVisibleLines<QStyleOptionFrame>(option, base)) return;
                break;
            case PE_FrameFocusRect:
                // Around a radio button's caption or a frame's: a dotted
                // rectangle in the text colour, as the window was designed
                // with (the styles draw a faint, half-transparent one).
                if (qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QGroupBox*>(widget)) {
                    if (showsKeyboardFocus(option, true)) drawDottedFocus(painter, option->rect, option->palette);
                    return;
                }
                break;
            case PE_IndicatorRadioButton:
                if (drawWithVisibleLines<QStyleOptionButton>(option, base, kCircleContrast)) return;
                break;
            case PE_IndicatorCheckBox:
                if (drawWithVisibleLines<QStyleOptionButton>(option, base)) return;
                break;
            case PE_PanelButtonCommand:
                if (drawWithVisibleLines<QStyleOptionButton>(option, base)) {
                    if (dark && showsKeyboardFocus(option, true)) drawFocusRing(painter, option->rect, option->palette);
                    return;
                }
                break;
            default: break;
        }
        base(option);
    }

    QRect designedSubElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
        const QRect contents = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_PushButtonContents) return contents;
        const QRect inside = option->rect.adjusted(kButtonBevel, kButtonBevel, -kButtonBevel, -kButtonBevel);
        return QRect(inside.left(), contents.top(), inside.width(), contents.height()).united(contents);
    }

    QRect designedSubControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const {
        if (control == CC_ComboBox) return selectorRect(option, part, widget);
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) return QProxyStyle::subControlRect(control, option, part, widget);
        const QFontMetrics& metrics = box->fontMetrics;
        const int captionHeight = metrics.height();
        const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, 0);
        switch (part) {
            case SC_GroupBoxFrame: return frame;
            case SC_GroupBoxLabel: {
                if (box->text.isEmpty()) return {};
                const int indent = scaledToLineHeight(kCaptionIndent, captionHeight);
                const int width = metrics.horizontalAdvance(box->text) + 2 * kCaptionPadding;
                return {box->rect.left() + indent, box->rect.top(), std::min(width, box->rect.width() - 2 * indent),
                        captionHeight};
            }
            case SC_GroupBoxContents: return frame.adjusted(1, captionHeight - captionHeight / 2, -1, -1);
            default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawDesignedComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
        if (control == CC_ComboBox &&
            drawWithVisibleLines<QStyleOptionComboBox>(option, [&](const QStyleOptionComplex* o) {
                QProxyStyle::drawComplexControl(control, o, painter, widget);
            })) {
            if (!isLight(option->palette) && showsKeyboardFocus(option, true))
                drawFocusRing(painter, option->rect, option->palette);
            return;
        }
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->save();
        painter->setPen(lineColor(box->palette));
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

    // The selector's drop-down button, slim, and its text part beside it.
    QRect selectorRect(const QStyleOptionComplex* option, SubControl part, const QWidget* widget) const {
        QRect rect = QProxyStyle::subControlRect(CC_ComboBox, option, part, widget);
        if (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField) return rect;
        const QRect arrow = QProxyStyle::subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
        const int lineHeight = option->fontMetrics.height();
        const int width = std::max(kArrowWidth, scaledToLineHeight(kArrowWidth, lineHeight));
        const int slimLeft = std::max(arrow.left(), arrow.right() + 1 - width);
        if (part == SC_ComboBoxArrow) {
            rect.setLeft(slimLeft);
        } else {
            rect.setRight(rect.right() + slimLeft - arrow.left());
        }
        return rect;
    }

    // At the designed size.
    static constexpr int kCaptionIndent = 8;   // a frame's caption from its left edge
    static constexpr int kCaptionPadding = 2;  // on each side of the caption text
    static constexpr int kButtonBevel = 2;     // a button's raised edge
    static constexpr int kArrowWidth = 13;     // a selector's drop-down button

    std::unique_ptr<DesignedStyle> paletteStyle_;  // over Fusion; none where the application's style is Fusion
};

}  // namespace

int scaledToLineHeight(int designed, int lineHeight) {
    return static_cast<int>(std::lround(static_cast<double>(designed) * lineHeight / kDesignedLineHeight));
}

QStyle* designedStyle() {
    static QStyle* const style = [] {
        const QString name = QApplication::style()->name();
        const QString fusion = QStringLiteral("fusion");
        std::unique_ptr<DesignedStyle> paletteStyle;
        if (name.compare(fusion, Qt::CaseInsensitive) != 0)
            paletteStyle = std::make_unique<DesignedStyle>(QStyleFactory::create(fusion), nullptr);
        auto* s = new DesignedStyle(QStyleFactory::create(name), std::move(paletteStyle));
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace talvero
