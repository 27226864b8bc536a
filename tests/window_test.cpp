// The window: start-up state, the rules of each control kind, the keyboard,
// the presets and the thread selector, and the error box.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include "Unit1.h"
#include "accessibility.h"
#include "controls.h"
#include "errorbox.h"
#include "formfont.h"
#include "options.h"
#include "translation.h"
#include "window_helpers.h"

using talvero::applicationTitle;
using talvero::layOutForFont;
using talvero::PushButton;
using talvero::RadioButton;
using talvero::ResultBox;
using talvero::Selector;
using talvero::TForm1;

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

// The desktop's language for as long as it lives.
struct DesktopLanguage {
    explicit DesktopLanguage(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~DesktopLanguage() { QLocale::setDefault(before); }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;
    const QLocale before;
};

class WindowTest : public QObject {
    Q_OBJECT

    TForm1* form = nullptr;

    template <typename T>
    T* control(const char* name) const {
        auto* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    Selector* selector(const char* name) const { return control<Selector>(name); }
    RadioButton* radio(const char* name) const { return control<RadioButton>(name); }
    PushButton* button(const char* name) const { return control<PushButton>(name); }
    ResultBox* memo(const char* name) const { return control<ResultBox>(name); }
    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
    }
    void focusByTab(QWidget* w) { w->setFocus(Qt::TabFocusReason); }

    // The context menu a right click on the control opens, or null.
    QMenu* openContextMenu(const QString& control) const {
        QWidget* target = form->findChild<QWidget*>(control);
        if (auto* box = qobject_cast<Selector*>(target)) target = box->lineEdit();
        if (auto* box = qobject_cast<ResultBox*>(target)) target = box->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The width the style leaves a control's caption, and the width the
    // caption needs; {0, 0} for a control without one.
    static std::pair<int, int> captionRoom(const QWidget* w) {
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            return {label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())};
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button) return {0, 0};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const auto contents =
            qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents;
        return {button->style()->subElementRect(contents, &option, button).width(),
                button->fontMetrics().horizontalAdvance(button->text())};
    }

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

public:
    // What the host lacks of what the window is checked against, with the
    // package that brings it; empty: nothing.
    QString missingNeed;

private slots:
    // The window is checked against the font it was designed in and Qt's
    // German texts. Where the host has neither the file of one nor a Tahoma
    // of its own, every check is skipped, saying which package to install
    // (main() makes that a skip for ctest); where it has them, they must
    // serve.
    void initTestCase() {
        const QString german = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        QStringList missing;
        if (!QFile::exists(german)) missing << german + QStringLiteral(" (package qt6-translations-l10n)");
        const QString shipped = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf");
        if (!QFile::exists(shipped) && !QFile::exists(QStringLiteral(TALVERO_TAHOMA_METRIC_FONT)) &&
            !QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            missing << QStringLiteral(TALVERO_TAHOMA_METRIC_FONT " or a Tahoma (package fonts-wine)");
        if (!missing.isEmpty()) {
            missingNeed = missing.join(QStringLiteral(", "));
            QSKIP(qPrintable(QStringLiteral("needs ") + missingNeed));
        }
        QVERIFY(talvero::loadGermanPlatformTexts(*QCoreApplication::instance()));
        // The desktop speaks German, whatever the machine running the tests says.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init() {
        form = new TForm1;
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    void cleanup() {
        delete form;
        form = nullptr;
    }

    // What start-up does on top of the form description: the focus, its
    // highlight, the designed font and layout kept, and no calculation yet.
    // The start values themselves show in what "Rechnen" gives at once
    // (calcWritesExactlyTheResultLines) and in the driver's start values
    // (commandLineStartsFromTheWindowsValues).
    void startsFocusedInTheDesignedLayout() {
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(focused(), QStringLiteral("ComboBox1"));
        QCOMPARE(selector("ComboBox1")->lineEdit()->selectedText(), QStringLiteral("8x"));  // typing replaces it
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QVERIFY(memo("Memo2")->toPlainText().isEmpty());
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(4, 4, 357, 165));
        QCOMPARE(button("Button2")->geometry(), QRect(367, 84, 75, 25));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(QFontMetrics(form->font()).height(), 13);  // the designed line height
    }

    // The driver's command line starts from the window's values and knows
    // the selectors' entries.
    void commandLineStartsFromTheWindowsValues() {
        const talvero::AxisOptions start;
        const talvero::AxisData axis = talvero::axisFromOptions(start);
        QCOMPARE(QString::fromStdString(start.steps), edit("Edit1")->text());
        QCOMPARE(QString::fromStdString(start.micro), selector("ComboBox1")->text());
        QCOMPARE(axis.microIndex, selector("ComboBox1")->currentIndex());
        QCOMPARE(QString::fromStdString(start.pitch), edit("Edit2")->text());
        QCOMPARE(start.drive == talvero::Drive::LeadScrew, radio("RadioButton1")->isChecked());
        QCOMPARE(QString::fromStdString(start.belt), selector("ComboBox3")->text());
        QCOMPARE(axis.beltIndex, selector("ComboBox3")->currentIndex());
        QCOMPARE(QString::fromStdString(start.teeth), edit("Edit3")->text());
        for (const char* name : {"ComboBox1", "ComboBox3"}) {
            Selector* box = selector(name);
            for (int i = 0; i < box->count(); ++i) {
                talvero::AxisOptions options;
                options.micro = options.belt = box->itemText(i).toLower().toStdString();
                const talvero::AxisData picked = talvero::axisFromOptions(options);
                QCOMPARE(name == QLatin1String("ComboBox1") ? picked.microIndex : picked.beltIndex, i);
            }
        }
    }

    // Without Tahoma the layout follows the line height of the font used:
    // DejaVu Sans at 22 px has lines of 25 px, so every edge is multiplied
    // by 25/13 and rounded to the nearest pixel, halves away from zero
    // (357 gives 686.54, so 687; 97 gives 186.54, so 187), worked out by
    // hand.
    void otherFontRescalesTheLayout() {
        QFont big(QStringLiteral("DejaVu Sans"));
        big.setPixelSize(22);
        // Windows has no DejaVu Sans (the window tests under wine find another
        // face); the scaling there is checked on the real window at 144 and
        // 192 dpi.
        if (QFontInfo(big).family() != QLatin1String("DejaVu Sans"))
            QSKIP("DejaVu Sans is not installed here (package fonts-dejavu-core)");
        QCOMPARE(QFontMetrics(big).height(), 25);
        layOutForFont(*form, big, false);
        QCOMPARE(form->size(), QSize(865, 546));
        QCOMPARE(control<QGroupBox>("GroupBox1")->geometry(), QRect(8, 8, 687, 317));
        QCOMPARE(button("Button3")->geometry(), QRect(706, 221, 144, 48));
        auto* pitch = edit("Edit2");
        QCOMPARE(pitch->pos(), QPoint(308, 187));
        QCOMPARE(pitch->width(), 94);
        QCOMPARE(pitch->height(), pitch->sizeHint().height());  // edits take their height from the font
        for (QLabel* label : form->findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }

    // The designed family keeps the designed layout whatever its line
    // height: its metrics are those the layout was made with (in a Tahoma
    // twice the size nothing moves; a faulty family check would double it).
    void designedFamilyKeepsTheLayout() {
        QFont tahoma = form->font();
        tahoma.setPixelSize(22);
        QVERIFY(QFontMetrics(tahoma).height() != 13);
        layOutForFont(*form, tahoma, true);
        QCOMPARE(form->size(), QSize(450, 284));
        QCOMPARE(edit("Edit3")->geometry(), QRect(248, 124, 49, 21));
    }

    // The controls are made in the designed font: the form description's
    // font gives way to it as soon as it is set, before the first control
    // exists, so no control is laid out for the one and then the other.
    void controlsAreMadeInTheDesignedFont() {
        QWidget other;
        int madeIn = 0;
        talvero::setUpInDesignedFont(other, [&] {
            QFont described(QStringLiteral("Tahoma"));
            described.setPointSize(8);
            other.setFont(described);
            madeIn = (new QLabel(&other))->font().pixelSize();
        });
        QCOMPARE(madeIn, 11);
        QCOMPARE(other.font(), form->font());
    }

    // Every caption is drawn whole: each label, radio button and button is
    // as wide as its caption needs, and no control (a label grown to fit
    // its caption included) covers another. Frames hold controls and are
    // checked on their own below.
    void captionsShowWhole() {
        QList<QWidget*> controls;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QWidget* parent = w->parentWidget();
            if ((parent == form || qobject_cast<const QGroupBox*>(parent)) && !qobject_cast<QGroupBox*>(w))
                controls << w;
        }
        const auto inForm = [this](const QWidget* w) { return QRect(w->mapTo(form, QPoint()), w->size()); };
        for (QWidget* w : controls) {
            if (const auto [room, needed] = captionRoom(w); room < needed) {
                QFAIL(qPrintable(QStringLiteral("%1 has %2 px for its caption, needs %3")
                                     .arg(w->objectName())
                                     .arg(room)
                                     .arg(needed)));
            }
            for (QWidget* other : controls) {
                QVERIFY2(other == w || !inForm(other).intersects(inForm(w)),
                         qPrintable(w->objectName() + QStringLiteral(" covers ") + other->objectName()));
            }
        }
    }

    // What a screen reader announces: each selector by what it is, with its
    // text as the value; each frame by its own caption.
    void accessibleNamesRolesAndValues_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // clang-format off
        QTest::newRow("microstepping") << "ComboBox1" << int(QAccessible::ComboBox) << "Microstepping" << "8x";
        QTest::newRow("thread") << "ComboBox2" << int(QAccessible::ComboBox) << "Gewinde" << "M8 (1.25)";
        QTest::newRow("belt profile") << "ComboBox3" << int(QAccessible::ComboBox) << "Art" << "HTD-3M";
        QTest::newRow("drive frame") << "RadioGroup1" << int(QAccessible::Grouping) << "Antriebsart" << "";
        QTest::newRow("axis frame") << "GroupBox1" << int(QAccessible::Grouping) << "Achsendaten" << "";
        QTest::newRow("lead screw") << "RadioButton1" << int(QAccessible::RadioButton) << "Gewinde" << "";
        QTest::newRow("pitch") << "Edit2" << int(QAccessible::EditableText) << "Steigung" << "1.25";
        QTest::newRow("teeth") << "Edit3" << int(QAccessible::EditableText) << "Zähne am Pully" << "16";
        QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Talvero" << "";
        // clang-format on
    }
    void accessibleNamesRolesAndValues() {
        QFETCH(QString, control);
        QObject* target = control == QLatin1String("Form1") ? form : form->findChild<QWidget*>(control);
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(target);
        QVERIFY(announced);
        QTEST(int(announced->role()), "role");
        QTEST(announced->text(QAccessible::Name), "name");
        QTEST(announced->text(QAccessible::Value), "value");
    }

    void selectorValueFollowsItsText() {
        auto* box = selector("ComboBox3");
        QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(box);
        focusByTab(box);
        QTest::keyClicks(box, QStringLiteral("G"));
        QCOMPARE(announced->text(QAccessible::Value), QStringLiteral("GT2"));
        QCOMPARE(announced->text(QAccessible::Name), QStringLiteral("Art"));
        QCOMPARE(announced->focusChild()->object(), box->lineEdit());
    }

    // The teeth field lies between "Pully" and "Zähne"; neither label alone
    // names it for a screen reader, its own name for both does. Only the
    // frame it lies in (its parent, which a screen reader skips) labels it.
    void teethFieldIsNamedForBothLabels() {
        QAccessibleInterface* teeth = QAccessible::queryAccessibleInterface(edit("Edit3"));
        for (const auto& [label, relation] : teeth->relations(QAccessible::Label))
            QCOMPARE(label->object(), static_cast<QObject*>(control<QGroupBox>("GroupBox1")));
        QCOMPARE(teeth->text(QAccessible::Name), QStringLiteral("Zähne am Pully"));
    }

    // The radio buttons belong to the frame "Antriebsart" drawn around them,
    // not to "Achsendaten", their parent: for a screen reader they are its
    // children and it is their label.
    void radioButtonsBelongToTheirDrawnFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Gewinde") << "RadioButton1";
        QTest::newRow("Zahnriemen") << "RadioButton2";
    }
    void radioButtonsBelongToTheirDrawnFrame() {
        QFETCH(QString, name);
        QAccessibleInterface* radioButton = QAccessible::queryAccessibleInterface(radio(qPrintable(name)));
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(control<QGroupBox>("RadioGroup1"));
        QCOMPARE(radioButton->parent(), frame);
        QVERIFY(frame->indexOfChild(radioButton) >= 0);
        QCOMPARE(frame->child(frame->indexOfChild(radioButton)), radioButton);
        QAccessibleInterface* axis = QAccessible::queryAccessibleInterface(control<QGroupBox>("GroupBox1"));
        QCOMPARE(axis->indexOfChild(radioButton), -1);
        const auto labels = radioButton->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first, frame);
        QVERIFY(radioButton->state().checkable);
        QCOMPARE(bool(radioButton->state().checked), radio(qPrintable(name))->isChecked());
    }

    // Exactly one object reports the keyboard focus: the focused control,
    // not a part of it Qt counts as focused along with it.
    void oneObjectReportsTheFocus_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("selector") << "ComboBox1";
        QTest::newRow("result box") << "Memo1";
        QTest::newRow("edit field") << "Edit2";
        QTest::newRow("radio button") << "RadioButton2";
        QTest::newRow("open list") << "list";
    }
    void oneObjectReportsTheFocus() {
        QFETCH(QString, control);
        Selector* micro = selector("ComboBox1");
        QAccessibleInterface* expected = nullptr;
        if (control == QLatin1String("list")) {
            micro->setFocus();
            micro->showPopup();
            QVERIFY(QTest::qWaitFor([micro] { return micro->view()->hasFocus(); }));
            expected = QAccessible::queryAccessibleInterface(micro->view())->child(micro->currentIndex());
        } else {
            form->findChild<QWidget*>(control)->setFocus(Qt::TabFocusReason);
            expected = QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(control));
        }
        QList<QAccessibleInterface*> focusedOnes;
        QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(form),
                                             QAccessible::queryAccessibleInterface(micro->view())};
        while (!pending.isEmpty()) {
            QAccessibleInterface* at = pending.takeFirst();
            if (!at || focusedOnes.contains(at)) continue;
            if (at->state().focused) focusedOnes << at;
            for (int i = 0; i < at->childCount(); ++i) pending << at->child(i);
        }
        micro->hidePopup();
        QCOMPARE(focusedOnes, QList<QAccessibleInterface*>{expected});
    }

    // A result box's accessible text, by line and whole, takes the
    // desktop's decimal sign; the box shows and copies the designed text.
    void resultBoxTextIsReadInTheDesktopsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("German") << "de_DE"
                                << "Steps/Umdrehung: 1600,000"
                                << "mm/Umdrehung: 48,000";
        QTest::newRow("English") << "en_US"
                                 << "Steps/Umdrehung: 1600.000"
                                 << "mm/Umdrehung: 48.000";
    }
    void resultBoxTextIsReadInTheDesktopsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLine);
        const DesktopLanguage speaking(language);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        ResultBox* box = memo("Memo2");
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), box->toPlainText().size());
        const QString whole = firstLine + u'\n' + secondLine + u'\n';
        QCOMPARE(text->text(0, text->characterCount()), whole);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), firstLine);
        QCOMPARE(start, 0);
        QCOMPARE(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), secondLine);
        QCOMPARE(
            text->textBeforeOffset(static_cast<int>(firstLine.size()) + 2, QAccessible::LineBoundary, &start, &end),
            firstLine);
        QCOMPARE(text->attributes(5, &start, &end), QString());
        QCOMPARE(std::make_pair(start, end), std::make_pair(0, static_cast<int>(firstLine.size()) + 1));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), whole);
        // The screen and the clipboard keep the designed text.
        QCOMPARE(box->toPlainText(), QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
        box->selectAll();
        box->copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
    }

    // Each field's text is one run of attributes from its first character
    // to its last, wherever a screen reader asks (Qt's own line edit
    // reports empty runs, and the line is read one character short).
    void fieldTextIsOneAttributeRun_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::newRow("motor steps") << "Edit1" << 3;
        QTest::newRow("pitch") << "Edit2" << 4;
        QTest::newRow("teeth") << "Edit3" << 2;
        QTest::newRow("selector") << "ComboBox1" << 2;
    }
    void fieldTextIsOneAttributeRun() {
        QFETCH(QString, field);
        QFETCH(int, length);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(form->findChild<QWidget*>(field))->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), length);
        for (int offset = 0; offset <= length; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::make_pair(start, end), std::make_pair(0, length));
        }
    }

    // After a calculation each result box's description says only what its
    // text, read by line, cannot: a power of ten in words (a screen reader
    // reads the line and then the description, and every other value would
    // be heard twice). The text stays as shown, and the caret stands at the
    // start so that Tab into the box reads the first line first. (That the
    // results are announced as well, the focus staying on the button, is
    // heard in the Orca test: Qt delivers accessibility events only to a
    // platform's accessibility, which the test platform has none of.) A
    // failure leaves the boxes described as they are.
    void resultsAreDescribedForSpeech_data() {
        QTest::addColumn<QString>("target");  // the button pressed
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<QString>("grbl");
        QTest::addColumn<QString>("estlcam");
        QTest::newRow("Rechnen") << "Button1"
                                 << "1.25"
                                 << ""
                                 << "";
        QTest::newRow("ShapeOko Z") << "Button3"
                                    << "1.25"
                                    << ""
                                    << "";
        QTest::newRow("ShapeOko Z, a power of ten") << "Button3"
                                                    << "1e-8"
                                                    << "4 mal 10 hoch 10 step/mm"
                                                    << "";
        QTest::newRow("ShapeOko Z, a power of ten in the second line") << "Button3"
                                                                       << "1e11"
                                                                       << ""
                                                                       << "mm/Umdrehung: 1 mal 10 hoch 11";
        QTest::newRow("failure") << "Button1"
                                 << "1,25"
                                 << ""
                                 << "";
    }
    void resultsAreDescribedForSpeech() {
        QFETCH(QString, target);
        QFETCH(QString, pitch);
        edit("Edit2")->setText(pitch);
        button(qPrintable(target))->setFocus(Qt::TabFocusReason);
        runAndCloseErrorBoxes([] { press(Qt::Key_Return); });
        QTEST(QAccessible::queryAccessibleInterface(memo("Memo1"))->text(QAccessible::Description), "grbl");
        QTEST(QAccessible::queryAccessibleInterface(memo("Memo2"))->text(QAccessible::Description), "estlcam");
        for (const char* name : {"Memo1", "Memo2"}) {
            QCOMPARE(memo(name)->textCursor().position(), 0);
            QCOMPARE(memo(name)->toPlainText().contains(u','), false);  // the text keeps its decimal points
        }
    }

    // What the user types into a result box is described once the box has
    // the focus again (a description changing under the focus would be read
    // at every keystroke); a click places the caret.
    void typedResultsAreDescribedAtTheNextFocus() {
        auto* box = memo("Memo1");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("2.5"));
        QCOMPARE(box->accessibleDescription(), QString());
        edit("Edit1")->setFocus(Qt::TabFocusReason);
        box->setFocus(Qt::TabFocusReason);
        QCOMPARE(box->accessibleDescription(), QStringLiteral("2,5"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(box->viewport()->width() - 2, 5));
        QCOMPARE(box->textCursor().position(), 3);
    }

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

    // The context menus come from Qt, in German.
    void contextMenusAreGerman_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("entries");
        const QStringList editing{QStringLiteral("&Rückgängig\tStrg+Z"),    QStringLiteral("Wieder&herstellen\tStrg+Y"),
                                  QStringLiteral("&Ausschneiden\tStrg+X"),  QStringLiteral("&Kopieren\tStrg+C"),
                                  QStringLiteral("Einf&ügen\tStrg+V"),      QStringLiteral("Löschen"),
                                  QStringLiteral("Alles auswählen\tStrg+A")};
        QTest::newRow("motor steps") << "Edit1" << editing;
        QTest::newRow("thread selector") << "ComboBox2" << editing;
        QTest::newRow("GRBL box") << "Memo1" << editing;
    }
    void contextMenusAreGerman() {
        QFETCH(QString, control);
        QMenu* menu = openContextMenu(control);
        QVERIFY(menu);
        QStringList shown;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) shown << action->text();
        menu->close();
        QTEST(shown, "entries");
    }

    // Every window and menu of the program shows the form's face, as the
    // platform resolves it (where the platform's own default face is
    // missing, Qt falls back to whatever it finds, a serif under wine).
    void windowsAndMenusUseTheFormsFace_data() {
        QTest::addColumn<QString>("shown");
        QTest::newRow("error box text") << "error box text";
        QTest::newRow("error box button") << "error box button";
        QTest::newRow("field's menu") << "Edit1";
        QTest::newRow("selector's menu") << "ComboBox2";
        QTest::newRow("result box's menu") << "Memo1";
        QTest::newRow("tooltip") << "tooltip";
    }
    void windowsAndMenusUseTheFormsFace() {
        QFETCH(QString, shown);
        const QString face = QFontInfo(form->font()).family();
        QCOMPARE(face, QStringLiteral("Tahoma"));
        QString resolved;
        if (shown.startsWith(QLatin1String("error box"))) {
            talvero::ErrorBox box(QStringLiteral("'x' ist kein gültiger Integerwert."), QStringLiteral("Talvero"),
                                  form);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QWidget* part = shown.endsWith(QLatin1String("text"))
                                      ? static_cast<QWidget*>(box.findChild<talvero::MessageView*>())
                                      : box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            resolved = QFontInfo(part->font()).family();
        } else if (shown == QLatin1String("tooltip")) {
            QWidget* target = edit("Edit1");
            QToolTip::showText(target->mapToGlobal(QPoint(5, 5)), target->toolTip(), target);
            QWidget* tip = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
            QVERIFY(tip);
            resolved = QFontInfo(tip->font()).family();
            QToolTip::hideText();
        } else {
            QMenu* menu = openContextMenu(shown);
            QVERIFY(menu);
            resolved = QFontInfo(menu->font()).family();
            menu->close();
        }
        QCOMPARE(resolved, face);
    }

    // Lines of text follow one another at the designed 13 px.
    void linesKeepTheDesignedPitch_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("GRBL box") << "Memo1";
        QTest::newRow("EstlCAM box") << "Memo2";
        QTest::newRow("thread list") << "ComboBox2";
        QTest::newRow("microstepping list") << "ComboBox1";
    }
    void linesKeepTheDesignedPitch() {
        QFETCH(QString, control);
        QList<int> tops;
        if (auto* box = form->findChild<ResultBox*>(control)) {
            box->setPlainText(QStringLiteral("1\n2\n3"));
            QTextCursor cursor(box->document());
            for (int line = 0; line < 3; ++line) {
                tops << box->cursorRect(cursor).top();
                cursor.movePosition(QTextCursor::NextBlock);
            }
        } else {
            auto* list = selector(qPrintable(control));
            list->showPopup();
            for (int row = 0; row < 3; ++row) tops << list->view()->visualRect(list->model()->index(row, 0)).top();
            list->hidePopup();
        }
        QCOMPARE(tops[1] - tops[0], 13);
        QCOMPARE(tops[2] - tops[1], 13);
    }

    // What a frame draws (its line and its caption) is neither covered nor
    // touched by any control inside it or beside it.
    void framesStayClearOfTheirControls_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("Achsendaten") << "GroupBox1";
        QTest::newRow("Antriebsart") << "RadioGroup1";
        QTest::newRow("GRBL-Parameter") << "GroupBox2";
        QTest::newRow("EstlCAM Parameter") << "GroupBox3";
    }
    void framesStayClearOfTheirControls() {
        QFETCH(QString, frame);
        auto* box = control<QGroupBox>(qPrintable(frame));
        QImage drawn(box->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        box->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());  // the frame alone
        QList<QWidget*> near = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* sibling : box->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (sibling != box && !qobject_cast<QGroupBox*>(sibling)) near << sibling;
        int linePixels = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(drawn.pixel(x, y)) == 0) continue;
                ++linePixels;
                for (QWidget* w : near) {
                    const QRect r = w->parentWidget() == box ? w->geometry() : w->geometry().translated(-box->pos());
                    QVERIFY2(!r.adjusted(-1, -1, 1, 1).contains(x, y),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(w->objectName()).arg(x).arg(y)));
                }
            }
        }
        QVERIFY(linePixels > 2 * (box->width() + box->height()));  // the frame was drawn
    }

    // Every input and button explains itself: the mouse resting on it, on
    // a selector's text part or its drop-down button too, shows its tooltip.
    void hoverShowsTheTooltip_data() {
        QTest::addColumn<QString>("control");
        for (const char* name : {"Edit1", "ComboBox1", "RadioButton1", "RadioButton2", "Edit2", "ComboBox2",
                                 "ComboBox3", "Edit3", "Button1", "Button2", "Button3"})
            QTest::newRow(name) << name;
    }
    void hoverShowsTheTooltip() {
        QFETCH(QString, control);
        QWidget* hovered = form->findChild<QWidget*>(control);
        QVERIFY(!hovered->toolTip().isEmpty());
        for (const QPoint at : {hovered->rect().center(), QPoint(hovered->width() - 3, hovered->height() / 2)}) {
            QWidget* target = hovered;
            QPoint local = at;
            while (QWidget* child = target->childAt(local)) {  // the innermost widget there gets the event
                local = child->mapFrom(target, local);
                target = child;
            }
            QToolTip::showText(QPoint(), QStringLiteral("-"));  // a tip the hover must replace
            QHelpEvent event(QEvent::ToolTip, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &event);
            // once a platform's roll or fade has shown it; the waiting function rather than
            // QTRY_VERIFY, whose expansion in Qt 6.8 narrows its own timeout
            QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
            QVERIFY2(QToolTip::text() == hovered->toolTip(), target->metaObject()->className());
        }
        QToolTip::hideText();
    }

    void tabRingVisitsEachTabStopOnce_data() {
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QStringList>("ring");
        const QStringList rest{"Edit2", "ComboBox2", "ComboBox3", "Edit3",  "Memo1",
                               "Memo2", "Button1",   "Button2",   "Button3"};
        QTest::newRow("belt") << false << (QStringList{"ComboBox1", "Edit1", "RadioButton2"} + rest);
        QTest::newRow("lead screw") << true << (QStringList{"ComboBox1", "Edit1", "RadioButton1"} + rest);
    }
    void tabRingVisitsEachTabStopOnce() {
        QFETCH(bool, leadScrew);
        QFETCH(QStringList, ring);
        if (leadScrew) QTest::mouseClick(radio("RadioButton1"), Qt::LeftButton);
        selector("ComboBox1")->setFocus();
        QStringList forward;
        for (int i = 0; i < ring.size(); ++i) {
            forward << focused();
            press(Qt::Key_Tab);
        }
        QCOMPARE(forward, ring);
        QCOMPARE(focused(), ring.first());  // back round to the start
        QStringList backward;
        for (int i = 0; i < ring.size(); ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(focused());
        }
        QCOMPARE(backward, ring);
    }

    // A button reached by Tab draws its focus rectangle clear of its
    // caption, with at least a pixel between them, as the button shows
    // itself: the caption is what its text adds to the button, the focus
    // rectangle what the focus adds to the button without text.
    void focusRectangleClearsTheCaption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tabs");  // from the EstlCAM box
        QTest::newRow("Rechnen") << "Button1" << 1;
        QTest::newRow("ShapeOko X/Y") << "Button2" << 2;
        QTest::newRow("ShapeOko Z") << "Button3" << 3;
    }
    void focusRectangleClearsTheCaption() {
        QFETCH(QString, name);
        QFETCH(int, tabs);
        PushButton* target = button(qPrintable(name));
        const QString caption = target->text();
        const auto shown = [target](const QString& text) {
            target->setText(text);
            return target->grab().toImage();
        };
        const QImage captioned = shown(caption), bare = shown(QString());
        memo("Memo2")->setFocus();
        for (int i = 0; i < tabs; ++i) press(Qt::Key_Tab);
        QCOMPARE(focused(), name);
        const QImage focusedBare = shown(QString()), focusedCaptioned = shown(caption);
        const QRect inside = bare.rect();
        const auto onCaption = [&](int x, int y) {
            return inside.contains(x, y) && (captioned.pixel(x, y) != bare.pixel(x, y) ||
                                             focusedCaptioned.pixel(x, y) != focusedBare.pixel(x, y));
        };
        int focusPixels = 0;
        for (int y = 0; y < bare.height(); ++y) {
            for (int x = 0; x < bare.width(); ++x) {
                if (focusedBare.pixel(x, y) == bare.pixel(x, y)) continue;
                ++focusPixels;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        QVERIFY2(!onCaption(x + dx, y + dy),
                                 qPrintable(QStringLiteral("focus drawn at %1,%2, the caption at %3,%4")
                                                .arg(x)
                                                .arg(y)
                                                .arg(x + dx)
                                                .arg(y + dy)));
                    }
                }
            }
        }
        QVERIFY(focusPixels > target->width());  // a focus rectangle was drawn
    }

    void tabSelectsTheWholeEditText() {
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Tab);
        QCOMPARE(edit("Edit1")->selectedText(), QStringLiteral("200"));
    }

    void radioButtonsStayExclusive() {
        auto* screw = radio("RadioButton1");
        auto* belt = radio("RadioButton2");
        QTest::mouseClick(screw, Qt::LeftButton);
        QVERIFY(screw->isChecked() && !belt->isChecked());
        QTest::mouseClick(screw, Qt::LeftButton);  // the checked one cannot be unchecked
        QVERIFY(screw->isChecked() && !belt->isChecked());
        QCOMPARE(screw->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QCOMPARE(belt->focusPolicy() & Qt::TabFocus, 0);
        belt->setChecked(true);  // from code: the same exclusivity
        QVERIFY(!screw->isChecked() && belt->isChecked());
    }

    // Keystrokes into the thread selector, starting with its whole text
    // highlighted as after Tab: text, index, how often the change event
    // fired, the highlighted rest, and the pitch field the handler wrote.
    void selectorCompletesAsTyped_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("pitch");
        QTest::newRow("T completes") << "T"
                                     << "TR10x2" << 1 << 1 << "R10x2"
                                     << "2";
        QTest::newRow("TR1 keeps entry") << "TR1"
                                         << "TR10x2" << 1 << 1 << "0x2"
                                         << "2";
        QTest::newRow("TR12 next entry") << "TR12"
                                         << "TR12x3" << 2 << 2 << "x3"
                                         << "3";
        QTest::newRow("typed case kept") << "tr"
                                         << "tr10x2" << 1 << 1 << "10x2"
                                         << "2";
        QTest::newRow("whole entry typed") << "TR10x2"
                                           << "TR10x2" << 1 << 1 << ""
                                           << "2";
        QTest::newRow("beyond entry") << "TR10x22"
                                      << "TR10x22" << -1 << 2 << ""
                                      << "2";
        QTest::newRow("no entry") << "Q"
                                  << "Q" << -1 << 1 << ""
                                  << "1.25";
        QTest::newRow("backspace drops highlight") << "T\b"
                                                   << "T" << -1 << 2 << ""
                                                   << "2";
        QTest::newRow("backspace char") << "T\b\b"
                                        << "" << -1 << 3 << ""
                                        << "2";
        QTest::newRow("backspace to entry") << "TR10x22\b"
                                            << "TR10x2" << 1 << 3 << ""
                                            << "2";
        QTest::newRow("m completes first") << "m"
                                           << "m8 (1.25)" << 0 << 0 << "8 (1.25)"
                                           << "1.25";
    }
    void selectorCompletesAsTyped() {
        QFETCH(QString, keys);
        auto* box = selector("ComboBox2");
        focusByTab(box);
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("M8 (1.25)"));
        QSignalSpy changes(box, &Selector::changed);
        for (const QChar c : keys) {
            if (c == u'\b') {
                QTest::keyClick(box, Qt::Key_Backspace);
            } else {
                QTest::keyClicks(box, QString(c));
            }
        }
        QTEST(box->text(), "text");
        const QComboBox* asQt = box;  // what assistive technology and Qt's own code read
        QTEST(asQt->currentIndex(), "index");
        QTEST(static_cast<int>(changes.count()), "changes");
        QTEST(box->lineEdit()->selectedText(), "highlighted");
        QTEST(edit("Edit2")->text(), "pitch");
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());  // choosing a thread calculates nothing
    }

    void selectorIndexFollowsEveryUserEdit() {
        auto* box = selector("ComboBox3");
        QSignalSpy changes(box, &Selector::changed);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(changes.count(), 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("gt2"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);  // a pasted entry name selects it
        QCOMPARE(box->text(), QStringLiteral("gt2"));
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(changes.count(), 2);
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("gt"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(changes.count(), 3);
    }

    void selectorFromCodeIsSilent() {
        auto* box = selector("ComboBox2");
        edit("Edit2")->setText(QStringLiteral("7"));
        QSignalSpy changes(box, &Selector::changed);
        box->setSelectionIndex(2);
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        box->setSelectionIndex(2);
        box->setText(QStringLiteral("tr10x2"));
        QCOMPARE(box->currentIndex(), 1);
        box->setSelectionIndex(1);  // the index it has: nothing at all, the text keeps its case
        QCOMPARE(box->text(), QStringLiteral("tr10x2"));
        box->setSelectionIndex(-1);
        QCOMPARE(box->text(), QString());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("7"));
    }

    void pickingFromTheListRunsTheThreadHandler() {
        auto* box = selector("ComboBox2");
        QSignalSpy changes(box, &Selector::changed);
        pickFromList(box, QStringLiteral("TR12x3"));
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("3"));
        edit("Edit2")->setText(QStringLiteral("7"));
        pickFromList(box, QStringLiteral("TR12x3"));  // the same entry again is no change
        QCOMPARE(changes.count(), 1);
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("7"));
        pickFromList(box, QStringLiteral("M8 (1.25)"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("1.25"));
        QCOMPARE(changes.count(), 2);
    }

    // A pick from the open list, by Enter or by a click, leaves the chosen
    // entry's text highlighted once the list has closed, so that the next
    // key replaces it: 1 and 6 after 32x give 16x, not 32x16.
    void pickFromTheListHighlightsTheEntry_data() {
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("row");
        QTest::newRow("Enter") << false << 5;
        QTest::newRow("click") << true << 5;
        QTest::newRow("Enter on the entry already chosen") << false << 3;
    }
    void pickFromTheListHighlightsTheEntry() {
        QFETCH(bool, click);
        QFETCH(int, row);
        auto* box = selector("ComboBox1");
        focusByTab(box);
        if (click) {
            box->showPopup();
            QAbstractItemView* list = box->view();
            const QRect entry = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        } else {
            pickFromList(box, row);
        }
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(focused(), QStringLiteral("ComboBox1"));
        QCOMPARE(box->lineEdit()->selectedText(), box->itemText(row));
        QTest::keyClicks(box, QStringLiteral("16"));
        QCOMPARE(box->text(), QStringLiteral("16x"));
        QCOMPARE(box->currentIndex(), 4);
    }

    // With the list open, keystrokes type into the text part as with the
    // list closed, and the list highlights the selected entry.
    void typingWithTheListOpen() {
        auto* box = selector("ComboBox2");
        focusByTab(box);
        QSignalSpy changes(box, &Selector::changed);
        box->showPopup();
        QAbstractItemView* list = box->view();
        QTest::keyClicks(list, QStringLiteral("T"));
        QCOMPARE(box->text(), QStringLiteral("TR10x2"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("R10x2"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("2"));
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClicks(list, QStringLiteral("R12"));
        QCOMPARE(box->text(), QStringLiteral("TR12x3"));
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("3"));
        QCOMPARE(list->currentIndex().row(), 2);
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("TR12x"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(list->currentIndex().row(), -1);  // no entry highlighted while none is chosen
        QCOMPARE(changes.count(), 3);
        QVERIFY(box->view()->isVisible());
        QTest::keyClick(list, Qt::Key_Return);  // nothing to pick: closes the list
        QVERIFY(!box->view()->isVisible());
        QCOMPARE(box->text(), QStringLiteral("TR12x"));
        QCOMPARE(changes.count(), 3);
    }

    // The wheel changes a selector only while it has the focus, and then
    // counts as a pick.
    void wheelChangesOnlyTheFocusedSelector_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pitch");
        QTest::addColumn<int>("changes");
        QTest::newRow("without focus") << false << "M8 (1.25)"
                                       << "7" << 0;
        QTest::newRow("focused") << true << "TR10x2"
                                 << "2" << 1;
    }
    void wheelChangesOnlyTheFocusedSelector() {
        QFETCH(bool, focused);
        auto* box = selector("ComboBox2");
        edit("Edit2")->setText(QStringLiteral("7"));
        if (focused) box->setFocus();
        QSignalSpy changes(box, &Selector::changed);
        // One notch down. (Qt passes only a real one on from the text part
        // under the mouse, and only a real one may take the focus: the
        // end-to-end test turns the real wheel.)
        const QPointF at = box->rect().center();
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        QTEST(box->text(), "text");
        QTEST(edit("Edit2")->text(), "pitch");
        QTEST(static_cast<int>(changes.count()), "changes");
    }

    // Up, Down or the wheel on the closed selector choose the entry before
    // or after and highlight its text, so that the next key replaces it
    // ("TR10x2" then 3 gives "3", not "TR10x23").
    void steppingHighlightsTheEntry_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("from");
        QTest::newRow("Down") << "Down" << 0;
        QTest::newRow("Up") << "Up" << 2;
        QTest::newRow("wheel") << "wheel" << 0;
    }
    void steppingHighlightsTheEntry() {
        QFETCH(QString, step);
        QFETCH(int, from);
        auto* box = selector("ComboBox2");
        box->setSelectionIndex(from);
        box->setFocus(Qt::MouseFocusReason);  // the caret placed, nothing highlighted
        box->lineEdit()->deselect();
        if (step == QLatin1String("wheel")) {
            const QPointF at = box->rect().center();
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        } else {
            QTest::keyClick(box, step == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
        }
        QCOMPARE(box->text(), QStringLiteral("TR10x2"));
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("TR10x2"));
        QTest::keyClicks(box, QStringLiteral("3"));
        QCOMPARE(box->text(), QStringLiteral("3"));
    }

    void clickIntoASelectorPlacesTheCaret() {
        auto* box = selector("ComboBox3");
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(2, box->lineEdit()->height() / 2));
        QCOMPARE(focused(), QStringLiteral("ComboBox3"));
        QVERIFY(!box->lineEdit()->hasSelectedText());
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);
    }

    // Every entry of every selector fits its text part at the designed
    // width, with Qt's inner margin on both sides and room for the caret.
    void selectorEntriesAreFullyReadable_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3"}) QTest::newRow(name) << name;
    }
    void selectorEntriesAreFullyReadable() {
        QFETCH(QString, name);
        Selector* box = selector(qPrintable(name));
        QLineEdit* text = box->lineEdit();
        constexpr int kLineEditMargin = 2;  // QLineEdit's inner margin on each side
        for (int i = 0; i < box->count(); ++i) {
            const int needed = text->fontMetrics().horizontalAdvance(box->itemText(i)) + 2 * kLineEditMargin + 1;
            QVERIFY2(text->contentsRect().width() >= needed,
                     qPrintable(QStringLiteral("%1 has %2 px for '%3', needs %4")
                                    .arg(name)
                                    .arg(text->contentsRect().width())
                                    .arg(box->itemText(i))
                                    .arg(needed)));
            QVERIFY(text->geometry().left() >= 1 && box->rect().contains(text->geometry()));
        }
    }

    // Every field takes text of any length: a paste of 10^6 characters is
    // kept whole.
    void fieldsTakeTextOfAnyLength_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Edit1", "Edit2", "Edit3", "ComboBox1", "ComboBox2", "ComboBox3"})
            QTest::newRow(name) << name;
    }
    void fieldsTakeTextOfAnyLength() {
        QFETCH(QString, name);
        QWidget* field = form->findChild<QWidget*>(name);
        focusByTab(field);
        const QString pasted = QString(1'000'000, u'7');
        QGuiApplication::clipboard()->setText(pasted);
        press(Qt::Key_V, Qt::ControlModifier);
        auto* box = qobject_cast<Selector*>(field);
        QCOMPARE(box ? box->text() : qobject_cast<QLineEdit*>(field)->text(), pasted);
        if (box) QCOMPARE(box->currentIndex(), -1);
    }

    // A paste or a drop into a single-line field keeps what comes before
    // its first line break.
    void pasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "Edit1" << false << "200\n"
                            << "200";
        QTest::newRow("CRLF, more lines") << "Edit2" << false << "1.5\r\n2\r\n"
                                          << "1.5";
        QTest::newRow("CR") << "Edit3" << false << "20\r5"
                            << "20";
        QTest::newRow("line separator") << "Edit3" << false << QStringLiteral("20") + QChar(QChar::LineSeparator) + u'5'
                                        << "20";
        QTest::newRow("break first") << "Edit1" << false << "\n400"
                                     << "";
        QTest::newRow("selector") << "ComboBox1" << false << "16x\n"
                                  << "16x";
        QTest::newRow("drop") << "Edit1" << true << "400\n1"
                              << "400";
        QTest::newRow("drop on a selector") << "ComboBox3" << true << "GT2\r\n"
                                            << "GT2";
    }
    void pasteKeepsTheFirstLine() {
        QFETCH(QString, name);
        QFETCH(bool, drop);
        QFETCH(QString, pasted);
        auto* box = form->findChild<Selector*>(name);
        QLineEdit* field = box ? box->lineEdit() : edit(name.toLatin1().constData());
        field->clear();
        if (drop) {
            QMimeData data;
            data.setText(pasted);
            const QPointF at = field->rect().center();
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &dropped);
        } else {
            focusByTab(box ? static_cast<QWidget*>(box) : field);
            QGuiApplication::clipboard()->setText(pasted);
            press(Qt::Key_V, Qt::ControlModifier);
        }
        QTEST(field->text(), "text");
        if (box) QCOMPARE(box->currentIndex(), box->findText(field->text()));
    }

    void enterClicksOnlyTheFocusedButton() {
        focusByTab(edit("Edit1"));
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        selector("ComboBox1")->setFocus();
        press(Qt::Key_Enter);
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QCOMPARE(selector("ComboBox1")->count(), 6);  // Enter adds no entry
        button("Button1")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("33.333 step/mm\n"));
    }

    void arrowsMoveAmongSiblings_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("button down") << "Button1" << int(Qt::Key_Down) << "Button2";
        QTest::newRow("button right") << "Button2" << int(Qt::Key_Right) << "Button3";
        QTest::newRow("button wraps to frame") << "Button3" << int(Qt::Key_Down) << "GroupBox1";
        QTest::newRow("button up to frame") << "Button1" << int(Qt::Key_Up) << "GroupBox3";
        QTest::newRow("radio to unchecked radio") << "RadioButton2" << int(Qt::Key_Up) << "RadioButton1";
        QTest::newRow("radio to frame") << "RadioButton1" << int(Qt::Key_Left) << "RadioGroup1";
        QTest::newRow("radio to pitch") << "RadioButton2" << int(Qt::Key_Down) << "Edit2";
        QTest::newRow("edit keeps arrows") << "Edit1" << int(Qt::Key_Down) << "Edit1";
        QTest::newRow("memo keeps arrows") << "Memo1" << int(Qt::Key_Up) << "Memo1";
    }
    void arrowsMoveAmongSiblings() {
        QFETCH(QString, from);
        QFETCH(int, key);
        form->findChild<QWidget*>(from)->setFocus();
        QCOMPARE(focused(), from);
        press(key);
        QTEST(focused(), "to");
        QVERIFY(radio("RadioButton2")->isChecked());  // moving the focus checks nothing
    }

    // However the focus moved before, Tab reaches only the checked radio
    // button: keys from a start control, then where Tab or Shift+Tab lands.
    void tabReachesOnlyTheCheckedRadioAfterArrows_data() {
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("to");
        const int up = Qt::Key_Up, down = Qt::Key_Down, tab = Qt::Key_Tab, backtab = Qt::Key_Backtab;
        // clang-format off
        QTest::newRow("over unchecked to steps, Tab") << false << "RadioButton2" << QList<int>{up, up, up, tab} << "RadioButton2";
        QTest::newRow("frame, Tab") << false << "RadioButton2" << QList<int>{up, up, tab} << "RadioButton2";
        QTest::newRow("frame, Shift+Tab") << false << "RadioButton2" << QList<int>{up, up, backtab} << "Edit1";
        QTest::newRow("unchecked, Tab") << false << "RadioButton2" << QList<int>{up, tab} << "RadioButton2";
        QTest::newRow("unchecked, Shift+Tab") << false << "RadioButton2" << QList<int>{up, backtab} << "Edit1";
        QTest::newRow("unchecked, Tab, Tab") << false << "RadioButton2" << QList<int>{up, tab, tab} << "Edit2";
        QTest::newRow("lead screw: over unchecked, back") << true << "RadioButton1" << QList<int>{down, down, backtab} << "RadioButton1";
        QTest::newRow("lead screw: steps, Tab") << true << "RadioButton1" << QList<int>{down, up, up, up, tab} << "RadioButton1";
        // clang-format on
    }
    void tabReachesOnlyTheCheckedRadioAfterArrows() {
        QFETCH(bool, leadScrew);
        QFETCH(QString, from);
        QFETCH(QList<int>, keys);
        if (leadScrew) radio("RadioButton1")->setChecked(true);
        form->findChild<QWidget*>(from)->setFocus();
        for (const int key : keys) press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTEST(focused(), "to");
        QCOMPARE(radio("RadioButton1")->isChecked(), leadScrew);
        for (RadioButton* r : {radio("RadioButton1"), radio("RadioButton2")})
            QCOMPARE(bool(r->focusPolicy() & Qt::TabFocus), r->isChecked());
    }

    // A click anywhere in a radio button's designed rectangle checks it,
    // also right of its caption.
    void radioReactsInItsWholeRectangle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right of Gewinde") << "RadioButton1" << QPoint(71, 8);
        QTest::newRow("bottom right of Gewinde") << "RadioButton1" << QPoint(72, 16);
        QTest::newRow("right of Zahnriemen") << "RadioButton2" << QPoint(79, 8);
    }
    void radioReactsInItsWholeRectangle() {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        RadioButton* target = radio(qPrintable(name));
        RadioButton* other = radio(name == QStringLiteral("RadioButton1") ? "RadioButton2" : "RadioButton1");
        other->setChecked(true);
        QCOMPARE(target->size(), name == QStringLiteral("RadioButton1") ? QSize(73, 17) : QSize(81, 17));
        QVERIFY(target->rect().contains(at));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(target->isChecked());
        QVERIFY(!other->isChecked());
    }

    void resultBoxTakesEnterAndPassesTab() {
        auto* box = memo("Memo1");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a"));
        press(Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(box->toPlainText(), QStringLiteral("a\nb"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Memo2"));
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        box->addLine(QStringLiteral("c"));
        QCOMPARE(box->toPlainText(), QStringLiteral("a\nb\nc\n"));
    }

    // Every kind of Enter starts a new line, and what the box holds is
    // plain lines: no line separator inside a line.
    void resultBoxEnterStartsANewLine_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
    }
    void resultBoxEnterStartsANewLine() {
        QFETCH(int, key);
        QFETCH(int, mods);
        auto* box = memo("Memo2");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("a"));
        press(key, Qt::KeyboardModifiers(mods));
        QTest::keyClicks(box, QStringLiteral("b"));
        QCOMPARE(box->document()->blockCount(), 2);
        QCOMPARE(box->document()->toRawText(), QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + u'b');
        QCOMPARE(focused(), QStringLiteral("Memo2"));
    }

    void resultBoxPastesPlainLines() {
        auto* box = memo("Memo1");
        box->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("1") + QChar(QChar::LineSeparator) + QStringLiteral("2"));
        press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->document()->blockCount(), 2);
        QVERIFY(!box->document()->toRawText().contains(QChar(QChar::LineSeparator)));
        QCOMPARE(box->toPlainText(), QStringLiteral("1\n2"));
    }

    // Without a window manager the window is never activated, so no focus
    // event highlights the microstepping selector's text: the start does.
    // Typed at once, 16x replaces the 8x: 200 × 16 / (16 × 3) = 66.667.
    void startHighlightsBeforeAnyActivation() {
        TForm1 unshown;
        auto* box = unshown.findChild<Selector*>(QStringLiteral("ComboBox1"));
        auto* calc = unshown.findChild<PushButton*>(QStringLiteral("Button1"));
        auto* grbl = unshown.findChild<ResultBox*>(QStringLiteral("Memo1"));
        QVERIFY(box && calc && grbl);
        QCOMPARE(box->lineEdit()->selectedText(), QStringLiteral("8x"));
        QTest::keyClicks(box->lineEdit(), QStringLiteral("16x"));
        const auto seen = runAndCloseErrorBoxes([&] { calc->click(); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(grbl->toPlainText(), QStringLiteral("66.667 step/mm\n"));
    }

    void calcWritesExactlyTheResultLines() {
        memo("Memo1")->setPlainText(QStringLiteral("old\nlines"));
        memo("Memo2")->setPlainText(QStringLiteral("old"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("33.333 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n"));
    }

    void calcReadsTheFields() {
        edit("Edit1")->setText(QStringLiteral("200"));
        selector("ComboBox1")->setText(QStringLiteral("16X"));  // an entry in another case
        selector("ComboBox3")->setSelectionIndex(1);
        edit("Edit3")->setText(QStringLiteral("20"));
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("80.000 step/mm\n"));
        QCOMPARE(memo("Memo2")->toPlainText(), QStringLiteral("Steps/Umdrehung: 3200.000\nmm/Umdrehung: 40.000\n"));
    }

    // A failure: the box's text and the result boxes afterwards.
    void failureShowsErrorBox_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("motor steps") << "Edit1"
                                     << "200 " << false << "'200 ' ist kein gültiger Integerwert." << false;
        QTest::newRow("steps range") << "Edit1"
                                     << "65736" << false << "'65736' liegt nicht im gültigen Bereich von 0 bis 65535."
                                     << false;
        QTest::newRow("microstepping") << "ComboBox1"
                                       << "0x" << false << "'0x' ist kein gültiger Microstepping-Faktor." << false;
        QTest::newRow("pitch, belt") << "Edit2"
                                     << "" << false << "'' ist kein gültiger Gleitkommawert." << false;
        QTest::newRow("pitch zero") << "Edit2"
                                    << "." << true << "Gleitkommadivision durch Null." << true;
        QTest::newRow("belt profile") << "ComboBox3"
                                      << "GT5" << false << "'GT5' ist kein gültiges Riemenprofil." << true;
        QTest::newRow("teeth") << "Edit3"
                               << "x" << false << "'x' ist kein gültiger Integerwert." << true;
        QTest::newRow("NUL in a field") << "Edit3" << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("6") << false
                                        << QStringLiteral("'1") + QChar(u'\0') +
                                               QStringLiteral("6' ist kein gültiger Integerwert.")
                                        << true;
        QTest::newRow("pitch beyond 32,767 characters")
            << "Edit2" << QStringLiteral("1.25") + QString(40000, u' ') + u'x' << false
            << QStringLiteral("'1.25") + QString(40000, u' ') + QStringLiteral("x' ist kein gültiger Gleitkommawert.")
            << false;
        QTest::newRow("markup stays text")
            << "Edit3"
            << "<b>1</b>" << false << "'<b>1</b>' ist kein gültiger Integerwert." << true;
    }
    void failureShowsErrorBox() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, leadScrew);
        QFETCH(bool, cleared);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);  // some lines to keep or lose
        QWidget* target = form->findChild<QWidget*>(field);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->setText(value);
        if (auto* s = qobject_cast<Selector*>(target)) s->setText(value);
        if (leadScrew) radio("RadioButton1")->setChecked(true);
        const QString before = memo("Memo2")->toPlainText();

        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button1"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QTEST(seen.text, "message");
        QCOMPARE(seen.title, applicationTitle(QCoreApplication::applicationFilePath()));
        QVERIFY(seen.errorIcon);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.owner, form);
        QCOMPARE(memo("Memo1")->toPlainText().isEmpty(), cleared);
        QCOMPARE(memo("Memo2")->toPlainText(), cleared ? QString() : before);
        const QString kept = qobject_cast<Selector*>(target) ? qobject_cast<Selector*>(target)->text()
                                                             : qobject_cast<QLineEdit*>(target)->text();
        QCOMPARE(kept, value);  // the fields stay as they are
        QVERIFY(form->isVisible());
    }

    // Once the error box is closed, by Return, Space or Esc, the window is
    // active again with the focus where it was, as a window manager would
    // leave it; without one nothing else gives the window the keyboard back.
    void errorBoxGivesTheKeyboardBack_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("from");
        QTest::newRow("Return, from Rechnen") << int(Qt::Key_Return) << "Button1";
        QTest::newRow("Space, from Rechnen") << int(Qt::Key_Space) << "Button1";
        QTest::newRow("Esc, from ShapeOko X/Y") << int(Qt::Key_Escape) << "Button2";
    }
    void errorBoxGivesTheKeyboardBack() {
        QFETCH(int, key);
        QFETCH(QString, from);
        edit("Edit2")->setText(QStringLiteral("1,25"));
        button(qPrintable(from))->setFocus(Qt::TabFocusReason);
        int boxes = 0;
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<talvero::ErrorBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                QTest::keyClick(box->focusWidget(), static_cast<Qt::Key>(key));
            }
        });
        poll.start();
        press(Qt::Key_Return);
        poll.stop();
        QCOMPARE(boxes, 1);
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == form; }));
        QCOMPARE(focused(), from);
        press(Qt::Key_Tab);  // the keyboard reaches the window
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() != from);
    }

    // However long the message, the box fits the screen with its icon and
    // OK in sight, and shows the whole text, wrapped and scrolled.
    void errorBoxFitsTheScreen_data() {
        QTest::addColumn<QString>("steps");
        // clang-format off
        QTest::newRow("short") << QStringLiteral("ab");
        QTest::newRow("many words") << QStringLiteral("ab ").repeated(33000);
        QTest::newRow("no blanks") << QString(100000, u'a');
        QTest::newRow("a million") << QStringLiteral("ab ").repeated(333333);
        QTest::newRow("line feeds") << QStringLiteral("1\n2\n").repeated(300);
        QTest::newRow("wide characters") << QStringLiteral("\u00c4\U0001F600W").repeated(2000);
        // clang-format on
    }
    void errorBoxFitsTheScreen() {
        QFETCH(QString, steps);
        const QString message = QStringLiteral("'") + steps + QStringLiteral("' ist kein gültiger Integerwert");
        const auto seen = runAndCloseErrorBoxes([&] { talvero::showErrorBox(form, message.toStdString()); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, message + u'.');
        QVERIFY2(seen.available.contains(seen.frame),
                 qPrintable(QStringLiteral("box %1x%2").arg(seen.frame.width()).arg(seen.frame.height())));
        const QRect inside(QPoint(), seen.frame.size());
        QVERIFY(seen.iconShown && inside.contains(seen.icon));
        QVERIFY(seen.okShown && inside.contains(seen.ok));
        QVERIFY(!seen.view.intersects(seen.icon) && !seen.view.intersects(seen.ok));
        QCOMPARE(seen.lines.join(QString()), QString(seen.text).remove(u'\n'));  // unchanged, only wrapped
        QVERIFY2(seen.widestLine <= seen.textWidth, qPrintable(QString::number(seen.widestLine)));
        QVERIFY(seen.reachableLines >= seen.lines.size());
    }

    void errorBoxCopiesTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focusOnText");
        // clang-format off
        QTest::newRow("short, focus on OK") << QStringLiteral("'x' ist kein gültiger Integerwert.") << false;
        QTest::newRow("long, focus on OK") << QStringLiteral("ab ").repeated(33000) << false;
        QTest::newRow("long, focus on text") << QStringLiteral("ab ").repeated(33000) << true;
        // clang-format on
    }
    void errorBoxCopiesTheWholeText() {
        QFETCH(QString, text);
        QFETCH(bool, focusOnText);
        talvero::ErrorBox box(text, QStringLiteral("Talvero"), form);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget* focus = focusOnText ? static_cast<QWidget*>(box.findChild<talvero::MessageView*>())
                                     : box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QVERIFY(box.isVisible());  // copying leaves the box open
    }

    void presets_data() {
        QTest::addColumn<QString>("thread");  // picked before the preset, "" for none
        QTest::addColumn<QString>("first");   // a preset pressed before, "" for none
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("fields");  // Edit1, ComboBox1, ComboBox2, ComboBox3, Edit2, Edit3
        QTest::addColumn<bool>("leadScrew");
        QTest::addColumn<QString>("memo1");
        QTest::addColumn<QString>("memo2");
        QTest::newRow("X/Y") << ""
                             << ""
                             << "Button2" << QStringList{"200", "8x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << false
                             << "33.333 step/mm\n"
                             << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
        QTest::newRow("Z") << ""
                           << ""
                           << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "1.25", "16"} << true
                           << "320.000 step/mm\n"
                           << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 1.250\n";
        QTest::newRow("TR12x3 then Z") << "TR12x3"
                                       << ""
                                       << "Button3" << QStringList{"200", "2x", "M8 (1.25)", "HTD-3M", "3", "16"}
                                       << true << "133.333 step/mm\n"
                                       << "Steps/Umdrehung: 400.000\nmm/Umdrehung: 3.000\n";
        QTest::newRow("TR10x2 then X/Y") << "TR10x2"
                                         << ""
                                         << "Button2" << QStringList{"200", "8x", "TR10x2", "HTD-3M", "2", "16"}
                                         << false << "33.333 step/mm\n"
                                         << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
        // X/Y after Z: the belt drive checked again, not the lead screw Z left.
        QTest::newRow("Z then X/Y") << ""
                                    << "Button3"
                                    << "Button2" << QStringList{"200", "8x", "M8 (1.25)", "HTD-3M", "1.25", "16"}
                                    << false << "33.333 step/mm\n"
                                    << "Steps/Umdrehung: 1600.000\nmm/Umdrehung: 48.000\n";
    }

    void presets() {
        QFETCH(QString, thread);
        QFETCH(QString, first);
        QFETCH(QString, preset);
        QFETCH(QStringList, fields);
        QFETCH(bool, leadScrew);
        if (!thread.isEmpty()) pickFromList(selector("ComboBox2"), thread);
        if (!first.isEmpty()) QTest::mouseClick(button(qPrintable(first)), Qt::LeftButton);
        // Fields a preset sets, disturbed first.
        edit("Edit1")->setText(QStringLiteral("400"));
        selector("ComboBox1")->setSelectionIndex(5);
        QTest::mouseClick(button(qPrintable(preset)), Qt::LeftButton);
        const QStringList shown{edit("Edit1")->text(),         selector("ComboBox1")->text(),
                                selector("ComboBox2")->text(), selector("ComboBox3")->text(),
                                edit("Edit2")->text(),         edit("Edit3")->text()};
        QCOMPARE(shown, fields);
        QCOMPARE(radio("RadioButton1")->isChecked(), leadScrew);
        QCOMPARE(radio("RadioButton2")->isChecked(), !leadScrew);
        QTEST(memo("Memo1")->toPlainText(), "memo1");
        QTEST(memo("Memo2")->toPlainText(), "memo2");
    }

    void presetFailureKeepsItsValues() {
        edit("Edit2")->setText(QStringLiteral("1,25"));
        edit("Edit3")->setText(QStringLiteral("99"));
        const auto seen = runAndCloseErrorBoxes([&] { QTest::mouseClick(button("Button2"), Qt::LeftButton); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, QStringLiteral("'1,25' ist kein gültiger Gleitkommawert."));
        QCOMPARE(edit("Edit3")->text(), QStringLiteral("16"));
        QVERIFY(radio("RadioButton2")->isChecked());
    }

    void applicationTitleFromExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case") << "C:/Programme/TALVERO.EXE"
                                    << "Talvero";
        QTest::newRow("cut at first dot") << "/opt/talvero.bin.old"
                                          << "talvero";
        QTest::newRow("plain") << "/usr/bin/Talvero"
                               << "Talvero";
    }
    void applicationTitleFromExecutable() {
        QFETCH(QString, path);
        QTEST(applicationTitle(path), "title");
    }
};

// As QTEST_MAIN; and where initTestCase found something missing and nothing
// failed, it says what and ends with the status ctest takes for a skip
// (SKIP_RETURN_CODE in tests/CMakeLists.txt). A run with failures never
// ends with that status.
int main(int argc, char** argv) {
    constexpr int kSkipped = 77;
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    WindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int failed = QTest::qExec(&test, argc, argv);
    if (failed == 0 && !test.missingNeed.isEmpty()) {
        std::printf("Skipped: window_test needs %s\n", qPrintable(test.missingNeed));
        return kSkipped;
    }
    return failed == kSkipped ? failed + 1 : failed;
}
#include "window_test.moc"
