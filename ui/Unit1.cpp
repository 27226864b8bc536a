#include "Unit1.h"

#include <string_view>

#include <QLineEdit>

#include "accessibility.h"
#include "announce.h"
#include "axis.h"
#include "errorbox.h"
#include "formfont.h"
#include "ui_Unit1.h"

namespace talvero {

namespace {
std::string_view view(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }
QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
}  // namespace

// Described for a screen reader as soon as Qt makes it: the descriptions
// are installed first.
TForm1::TForm1(QWidget* parent) : QWidget((installAccessibility(), parent)), ui(std::make_unique<Ui::TForm1>()) {
    setUpInDesignedFont(*this, [this] { ui->setupUi(this); });

    // A handler that can fail runs through runHandler, which shows its
    // failure.
    const auto wire = [this](QPushButton* button, Outcome (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { runHandler(this, [this, handler] { return (this->*handler)(); }); });
    };
    wire(ui->Button1, &TForm1::Button1Click);
    wire(ui->Button2, &TForm1::Button2Click);
    wire(ui->Button3, &TForm1::Button3Click);
    connect(ui->ComboBox2, &talvero::Selector::changed, this, &TForm1::ComboBox2Change);

    // The microstepping selector has the focus at start, its text
    // highlighted so that typing replaces it. Highlighted here, not when the
    // focus arrives: without a window manager the window is never activated.
    ui->ComboBox1->setFocus();
    ui->ComboBox1->lineEdit()->selectAll();
}

TForm1::~TForm1() = default;

Outcome TForm1::Button1Click() { return Calc(); }

Outcome TForm1::Button2Click() {
    ui->Edit1->setText(QStringLiteral("200"));
    ui->ComboBox1->setSelectionIndex(3);
    ui->ComboBox3->setSelectionIndex(0);
    ui->Edit3->setText(QStringLiteral("16"));
    ui->RadioButton2->setChecked(true);
    return Calc();
}

Outcome TForm1::Button3Click() {
    ui->Edit1->setText(QStringLiteral("200"));
    ui->ComboBox1->setSelectionIndex(1);
    ui->ComboBox2->setSelectionIndex(0);  // silent: the pitch field keeps its text
    ui->RadioButton1->setChecked(true);
    return Calc();
}

void TForm1::ComboBox2Change() {
    switch (ui->ComboBox2->currentIndex()) {
        case 0: ui->Edit2->setText(QStringLiteral("1.25")); break;
        case 1: ui->Edit2->setText(QStringLiteral("2")); break;
        case 2: ui->Edit2->setText(QStringLiteral("3")); break;
        default: break;  // no entry: the pitch stays as it is
    }
}

Outcome TForm1::Calc() {
    const QByteArray motorSteps = ui->Edit1->text().toUtf8();
    const QByteArray microText = ui->ComboBox1->text().toUtf8();
    const QByteArray pitch = ui->Edit2->text().toUtf8();
    const QByteArray beltText = ui->ComboBox3->text().toUtf8();
    const QByteArray teeth = ui->Edit3->text().toUtf8();
    const AxisData axis{view(motorSteps),
                        ui->ComboBox1->currentIndex(),
                        view(microText),
                        view(pitch),
                        ui->RadioButton1->isChecked() ? Drive::LeadScrew : Drive::Belt,
                        ui->ComboBox3->currentIndex(),
                        view(beltText),
                        view(teeth)};
    const auto result = calculate(axis);
    if (result.ok() || result.error().boxesCleared) {
        ui->Memo1->clear();
        ui->Memo2->clear();
    }
    if (!result) return Error{result.error().message};
    const auto& lines = result.value();
    ui->Memo1->addLine(text(lines.grbl.view()));
    ui->Memo2->addLine(text(lines.stepsPerRevolution.view()));
    ui->Memo2->addLine(text(lines.mmPerRevolution.view()));
    // The focus stays on the button: a screen reader hears what was written.
    announce(*this, ui->Memo1->spokenContents() + QStringLiteral(". ") + ui->Memo2->spokenContents());
    return Done{};
}

}  // namespace talvero
