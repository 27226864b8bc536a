#pragma once
// Talvero's one window: the axis data, the two result boxes, "Rechnen" and
// the two ShapeOko presets.

#include <memory>

#include <QWidget>

namespace Ui {
class TForm1;
}

namespace talvero {

// The window carries the object name "Form1" from its form description.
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

}  // namespace talvero
