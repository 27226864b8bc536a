// The window drawn in the palettes a desktop may hand it: light as designed,
// dark, high contrast.

#include "window_fixture.h"

// The contrast ratio of two colours, from their relative luminances (as
// accessibility guidelines define it): 1 for equal colours, 21 for black on
// white.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class WindowPaletteTest : public WindowFixture {
    Q_OBJECT

    // Palettes a desktop may hand the window: a dark one, qt6ct's "darker"
    // scheme, a black high-contrast one.
    static QPalette paletteOf(std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colors) {
        QPalette palette;
        for (const auto& [role, color] : colors) palette.setColor(role, color);
        return palette;
    }
    static QPalette darkPalette() {
        return paletteOf({{QPalette::Window, QColor(53, 53, 53)},
                          {QPalette::WindowText, Qt::white},
                          {QPalette::Base, QColor(42, 42, 42)},
                          {QPalette::AlternateBase, QColor(66, 66, 66)},
                          {QPalette::Text, Qt::white},
                          {QPalette::Button, QColor(53, 53, 53)},
                          {QPalette::ButtonText, Qt::white},
                          {QPalette::Highlight, QColor(42, 130, 218)},
                          {QPalette::HighlightedText, Qt::white}});
    }
    static QPalette qt6ctDarkerPalette() {
        return paletteOf({{QPalette::WindowText, QColor(0xdd, 0xdd, 0xdd)},
                          {QPalette::Button, QColor(0x57, 0x57, 0x57)},
                          {QPalette::Light, QColor(0x97, 0x97, 0x97)},
                          {QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b)},
                          {QPalette::Dark, QColor(0x30, 0x2f, 0x2e)},
                          {QPalette::Mid, QColor(0x4a, 0x49, 0x47)},
                          {QPalette::Text, QColor(0xdd, 0xdd, 0xdd)},
                          {QPalette::ButtonText, QColor(0xdd, 0xdd, 0xdd)},
                          {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},
                          {QPalette::Window, QColor(0x22, 0x20, 0x20)},
                          {QPalette::Highlight, QColor(0x12, 0x60, 0x8a)},
                          {QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9)},
                          {QPalette::AlternateBase, QColor(0x5c, 0x5b, 0x5a)}});
    }
    static QPalette highContrastPalette() {
        return paletteOf({{QPalette::Window, Qt::black},
                          {QPalette::WindowText, Qt::white},
                          {QPalette::Base, Qt::black},
                          {QPalette::AlternateBase, Qt::black},
                          {QPalette::Text, Qt::white},
                          {QPalette::Button, Qt::black},
                          {QPalette::ButtonText, Qt::white},
                          {QPalette::Highlight, QColor(26, 235, 255)},
                          {QPalette::HighlightedText, Qt::black}});
    }

private slots:
    // Every control's outline, mark and text stands out from what it is
    // drawn on by at least 3:1 (the contrast ratio of relative
    // luminances), measured on the drawn window, in a dark palette and in a
    // high-contrast one. The light palette keeps the designed drawing.
    void outlinesStandOutInEveryPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("dark") << darkPalette();
        QTest::newRow("high contrast") << highContrastPalette();
    }
    void outlinesStandOutInEveryPalette() {
        QFETCH(QPalette, palette);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();  // the palette reaches every widget
        const QImage shown = form->grab().toImage();
        QApplication::setPalette(before);
        QCoreApplication::sendPostedEvents();
        const QColor window = palette.color(QPalette::Window);
        // The commonest colour of a rectangle of the window: the fill a
        // control's text is drawn on.
        const auto commonest = [&](const QRect& where) {
            QHash<QRgb, int> counts;
            for (int y = where.top(); y <= where.bottom(); ++y)
                for (int x = where.left(); x <= where.right(); ++x) ++counts[shown.pixel(x, y)];
            QRgb fill = 0;
            int most = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() <= most) continue;
                most = it.value();
                fill = it.key();
            }
            return QColor::fromRgb(fill);
        };
        // The strongest contrast among the pixels of a rectangle of the
        // window against the window's colour, or against the fill inside.
        const auto strongest = [&](const QRect& where, bool onFill) {
            const QColor against = onFill ? commonest(where) : window;
            double best = 1;
            for (int y = where.top(); y <= where.bottom(); ++y)
                for (int x = where.left(); x <= where.right(); ++x)
                    best = std::max(best, contrast(shown.pixelColor(x, y), against));
            return best;
        };
        const auto inForm = [this](const QWidget* w, const QRect& r) {
            return QRect(w->mapTo(form, r.topLeft()), r.size());
        };
        struct Part {
            const char* what;
            QRect where;
            bool onFill = false;
        };
        QList<Part> parts;
        for (const char* frame : {"GroupBox1", "RadioGroup1", "GroupBox2", "GroupBox3"}) {
            auto* box = control<QGroupBox>(frame);
            // the frame's left line, half-way down
            parts.append({frame, inForm(box, QRect(0, box->height() / 2, 2, 1))});
        }
        RadioButton* screw = radio("RadioButton1");  // unchecked: its circle alone
        QStyleOptionButton option;
        option.initFrom(screw);
        parts.append({"unchecked radio circle",
                      inForm(screw, screw->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, screw))});
        for (const char* name : {"Edit1", "ComboBox1", "Button1", "Memo1"}) {
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
            parts.append({name, inForm(w, QRect(w->width() / 2, 0, 1, 2))});  // the top edge's middle
        }
        parts.append({"a label's text", inForm(control<QLabel>("Label2"), control<QLabel>("Label2")->rect())});
        // The texts of a field, a selector and a button on their fills (a
        // desktop theme's white field with the palette's white text fails).
        for (const auto& [what, w] : std::initializer_list<std::pair<const char*, const QWidget*>>{
                 {"a field's text", edit("Edit1")},
                 {"a selector's text", selector("ComboBox2")->lineEdit()},
                 {"a button's text", button("Button1")}})
            parts.append({what, inForm(w, w->rect().adjusted(3, 3, -3, -3)), true});
        QStringList faint;
        for (const Part& part : parts) {
            const double ratio = strongest(part.where, part.onFill);
            if (ratio < 3) faint << QStringLiteral("%1 %2:1").arg(QLatin1String(part.what)).arg(ratio, 0, 'f', 2);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    }

    // The focus indicator of every control kind stands out by at least 3:1
    // from the window around it and from the control's own fill, measured on
    // the drawn window in every palette: the pixels that focus from the
    // keyboard changes, at the control's edge (a field's and a selector's
    // ring, a button's; inside lie the caret and the highlighted text) or,
    // for a radio button, where the window showed before (its rectangle
    // around the caption, whose letters it leaves as they are).
    void focusIndicatorsStandOutInEveryPalette_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("control");
        const std::pair<const char*, QPalette> palettes[] = {{"light", QApplication::palette()},
                                                             {"dark", darkPalette()},
                                                             {"qt6ct darker", qt6ctDarkerPalette()},
                                                             {"high contrast", highContrastPalette()}};
        for (const auto& [name, palette] : palettes) {
            for (const char* control : {"Edit1", "ComboBox1", "RadioButton2", "Button1"})
                QTest::addRow("%s, %s", name, control) << palette << QString::fromLatin1(control);
        }
    }
    void focusIndicatorsStandOutInEveryPalette() {
        QFETCH(QPalette, palette);
        QFETCH(QString, control);
        // In the light palette on Windows the system's own style draws the
        // controls, and their focus as Windows shows it: a selector's by its
        // caret and highlight alone, a button's as a dotted rectangle inside
        // it, not as a ring at its edge.
        if (QApplication::platformName() == QLatin1String("windows") && palette == QApplication::palette() &&
            (control == QLatin1String("ComboBox1") || control == QLatin1String("Button1")))
            QSKIP("the system style's own focus cue on Windows");
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
        auto* target = form->findChild<QWidget*>(control);
        const QRect where(target->mapTo(form, QPoint()), target->size());
        button("Button3")->setFocus(Qt::TabFocusReason);  // not a neighbour's ring beside the control
        const QImage unfocused = form->grab(where).toImage();
        form->setAttribute(Qt::WA_KeyboardFocusChange);  // as after Tab
        target->setFocus(Qt::TabFocusReason);
        if (auto* box = qobject_cast<Selector*>(target)) box->lineEdit()->deselect();
        if (auto* field = qobject_cast<QLineEdit*>(target)) field->deselect();
        const QImage focusedImage = form->grab(where).toImage();
        QApplication::setPalette(before);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(focused(), control);

        const bool anywhere = qobject_cast<QRadioButton*>(target) != nullptr;
        const int band = 2;
        QHash<QRgb, int> fills;
        for (int y = band; y < focusedImage.height() - band; ++y)
            for (int x = band; x < focusedImage.width() - band; ++x) ++fills[focusedImage.pixel(x, y)];
        QRgb fill = 0;
        for (auto it = fills.cbegin(); it != fills.cend(); ++it)
            if (it.value() > fills.value(fill)) fill = it.key();
        const QColor window = palette.color(QPalette::Window);
        double best = 0;
        int indicator = 0;
        for (int y = 0; y < focusedImage.height(); ++y) {
            for (int x = 0; x < focusedImage.width(); ++x) {
                const bool edge =
                    x < band || y < band || x >= focusedImage.width() - band || y >= focusedImage.height() - band;
                if (focusedImage.pixel(x, y) == unfocused.pixel(x, y)) continue;
                // A radio button's rectangle is drawn on the window, not over its caption.
                if (anywhere ? QColor::fromRgb(unfocused.pixel(x, y)) != window : !edge) continue;
                ++indicator;
                const QColor shown = focusedImage.pixelColor(x, y);
                best = std::max(best, std::min(contrast(shown, window), contrast(shown, QColor::fromRgb(fill))));
            }
        }
        QVERIFY2(indicator > 0, "no focus indicator drawn");
        QVERIFY2(best >= 3,
                 qPrintable(QStringLiteral("the focus indicator stands %1:1 from the window %2 or the fill %3")
                                .arg(best, 0, 'f', 2)
                                .arg(window.name(), QColor::fromRgb(fill).name())));
    }

    // The light palette is drawn as designed: a frame's line is the
    // window colour darkened (what the screenshots show).
    void lightPaletteKeepsTheDesignedLines() {
        const QImage shown = form->grab().toImage();
        auto* frame = control<QGroupBox>("GroupBox1");
        const QPoint onLeftLine = frame->mapTo(form, QPoint(0, frame->height() / 2));
        QCOMPARE(shown.pixel(onLeftLine), frame->palette().color(QPalette::Window).darker(140).rgb());
    }
};

int main(int argc, char** argv) { return runWindowTest<WindowPaletteTest>(argc, argv, "window_palette_test"); }
#include "window_palette_test.moc"
