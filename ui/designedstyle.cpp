#include "designedstyle.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace talvero {

namespace {

class DesignedStyle : public QProxyStyle {
public:
    DesignedStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        const QRect contents = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_PushButtonContents) return contents;
        const QRect inside = option->rect.adjusted(kButtonBevel, kButtonBevel, -kButtonBevel, -kButtonBevel);
        return QRect(inside.left(), contents.top(), inside.width(), contents.height()).united(contents);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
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
};

}  // namespace

int scaledToLineHeight(int designed, int lineHeight) {
    return static_cast<int>(std::lround(static_cast<double>(designed) * lineHeight / kDesignedLineHeight));
}

QStyle* designedStyle() {
    static QStyle* const style = [] {
        auto* s = new DesignedStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

}  // namespace talvero
