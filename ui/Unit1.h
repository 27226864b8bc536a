#pragma once
// Talvero's one window: the axis data, the two result boxes, "Rechnen" and
// the two ShapeOko presets.

#include <QWidget>
#include <memory>

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Event handlers, wired to their controls by the constructor.
    void Button1Click();     // "Rechnen"
    void Button2Click();     // "ShapeOko X/Y"
    void Button3Click();     // "ShapeOko Z"
    void ComboBox2Change();  // thread selector

private:
    void Calc();

    std::unique_ptr<Ui::TForm1> ui;
};

// The one window of the running program.
extern TForm1* Form1;
