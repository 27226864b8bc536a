#pragma once
// Talvero's one window: the axis data, the two result boxes, "Rechnen" and
// the two ShapeOko presets.
//
// Fixed names: the window class TForm1 (object name Form1), its controls
// (Edit1, ComboBox1, RadioButton1, Memo1, Button1, GroupBox1, Label1, ...),
// its handlers (Button1Click, Button2Click, Button3Click, ComboBox2Change)
// and Calc come from the form description the window was designed with.
// The tests find the controls by these object names, the form description
// (Unit1.ui) wires its buddies and tab order by them, and the accessible
// names a screen reader speaks are set on them there. Renaming one means
// renaming it in Unit1.ui, the tests and the handlers' wiring together;
// better not at all. Free to rename: everything else, such as the control
// classes in controls.h (Selector, Field, ResultBox, ...), the helpers of
// this file and of the other files in ui/, and local names.

#include <memory>

#include <QWidget>

#include "outcome.h"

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

    // Event handlers, wired to their controls by the constructor. Those
    // that calculate hand back the calculation's failure, which the wiring
    // shows in the error box.
    Outcome Button1Click();  // "Rechnen"
    Outcome Button2Click();  // "ShapeOko X/Y"
    Outcome Button3Click();  // "ShapeOko Z"
    void ComboBox2Change();  // thread selector

private:
    Outcome Calc();

    std::unique_ptr<Ui::TForm1> ui;
};

}  // namespace talvero
